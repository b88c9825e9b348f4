#pragma once
// A label showing an HTML document read once from a file; links open in the system's browser.

#include <QLabel>

namespace loomset::gui {

class HtmlLabel : public QLabel {
    Q_OBJECT
public:
    // Throws OSError (the system's text and the path) when the file cannot be read.
    explicit HtmlLabel(const QString& path, QWidget* parent = nullptr);
};

}  // namespace loomset::gui
