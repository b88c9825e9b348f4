#pragma once
// Pixmaps drawn from SVG files, with colours swapped by a colour map before rendering.

#include <QPixmap>
#include <QSize>
#include <QString>
#include <utility>
#include <vector>

#include "library/util/error.h"

namespace loomset::widgets {

// Texts to replace (tried in this order at each position) and their replacements.
using ColorMap = std::vector<std::pair<QString, QString>>;

LOOMSET_ERROR_KIND(VectorResourceError, Error);

// Replaces, scanning once from the start, every occurrence of a key by its value; at each
// position the first key of the map that matches wins.
QString applyColorMap(const QString& text, const ColorMap& colormap);

class VectorPixmap : public QPixmap {
public:
    // Renders `fileName` at `size` (the SVG's own size when empty) on a transparent background,
    // sharp on high-density screens. Throws VectorResourceError when the file cannot be opened.
    explicit VectorPixmap(const QString& fileName, QSize size = {}, const ColorMap& colormap = {});
};

}  // namespace loomset::widgets
