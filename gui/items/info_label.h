#pragma once
// A summary line: "text: value", with "-" while there is no value.

#include <QLabel>
#include <QVariant>

namespace loomset::gui {

class InfoLabel : public QLabel {
    Q_OBJECT
public:
    explicit InfoLabel(const QString& text, const QVariant& value = QStringLiteral("-"),
                       QWidget* parent = nullptr);

    const QVariant& value() const { return value_; }
    // No value shows "-" again; integers get thousands separators.
    void setValue(const QVariant& value = QStringLiteral("-"));

private:
    QString text_;
    QVariant value_;
};

}  // namespace loomset::gui
