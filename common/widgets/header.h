#pragma once
// The banner across the top of the window: the tool's own texts or the current task's, the two
// logos, and a free slot (the main window puts the step bar there).

#include <QFrame>
#include <QPixmap>
#include <QString>
#include <optional>

class QHBoxLayout;
class QLabel;
class QToolBar;

namespace loomset::widgets {

class ScalingImage;

class Header : public QFrame {
    Q_OBJECT
public:
    explicit Header(QWidget* parent = nullptr);

    // Shows the tool banner with these texts, then widens the label block to fit them.
    void setTool(const QString& title, const QString& citation, const QString& description);
    // A given text replaces the stored one (an empty text too); an absent one keeps it.
    void showTool(std::optional<QString> title = std::nullopt, std::optional<QString> citation = std::nullopt,
                  std::optional<QString> description = std::nullopt);
    void showTask(std::optional<QString> title = std::nullopt,
                  std::optional<QString> description = std::nullopt);
    // Raises the label block's minimum width to its current preferred width; never lowers it,
    // so the header keeps the width of the longest texts it has shown.
    void updateLabelWidth();

    QPixmap logoTool() const { return logoTool_; }
    void setLogoTool(const QPixmap& logo);
    QPixmap logoProject() const;
    void setLogoProject(const QPixmap& logo);

    // The empty slot that stretches between the labels and the right logo.
    QWidget* widget() const { return widget_; }
    // Made on first use: the program adds no action to it, and a tool bar loads its style's
    // icons when made, a few milliseconds of start-up.
    QToolBar* toolBar();
    QWidget* labelBlock() const { return labels_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Texts {
        QString title, citation, description;
    };
    void showTexts(bool tool);

    Texts tool_;
    Texts task_;
    QPixmap logoTool_;
    QLabel* logoToolLabel_;
    ScalingImage* logoProject_;
    QWidget* labels_;
    QLabel* toolTitle_;
    QLabel* citation_;
    QLabel* taskTitle_;
    QLabel* description_;
    QToolBar* toolBar_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    QWidget* widget_;
};

}  // namespace loomset::widgets
