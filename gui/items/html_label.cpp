/*
 * Reads a whole HTML file into a string and shows it as rich, word-wrapped text that can be
 * selected.
 */
#include "gui/items/html_label.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "library/util/error.h"

namespace loomset::gui {

namespace {

QString readText(const QString& path) {
    std::string name = path.toStdString();
    std::ifstream in(name, std::ios::binary);
    if (!in) throw OSError(std::string(std::strerror(errno)) + ": '" + name + "'");
    std::ostringstream text;
    text << in.rdbuf();
    // Only `in` is tested: an empty file sets the fail bit on `text`, so it still reads as an
    // empty string.
    if (in.bad()) throw OSError(std::string(std::strerror(errno)) + ": '" + name + "'");
    return QString::fromStdString(text.str());
}

}  // namespace

HtmlLabel::HtmlLabel(const QString& path, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    setOpenExternalLinks(true);
    setText(readText(path));
}

}  // namespace loomset::gui
