/*
 * Reads an SVG file, swaps texts in its source by the colour map and renders the result into a
 * pixmap. The drawing is finished in a free function before the base class is constructed from it.
 */
#include "common/widgets/vector_pixmap.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

namespace loomset::widgets {

QString applyColorMap(const QString& text, const ColorMap& colormap) {
    if (colormap.empty()) return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        bool replaced = false;
        // Inserted values are not scanned again, so colours can be exchanged: with a to b and b to
        // a, "ab" becomes "ba".
        for (const auto& [key, value] : colormap) {
            // An empty key would match without advancing, and the loop would never end.
            if (!key.isEmpty() && QStringView(text).sliced(i).startsWith(key)) {
                out += value;
                i += key.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

namespace {

QPixmap render(const QString& fileName, QSize size, const ColorMap& colormap) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw VectorResourceError("Vector resource not found: " + fileName.toStdString());
    }
    QString svg = applyColorMap(QString::fromUtf8(file.readAll()), colormap);
    QSvgRenderer renderer(svg.toUtf8());
    if (!size.isValid() || size.isEmpty()) size = renderer.defaultSize();
    double dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    // Rounded up so that no edge is cut: 10 units at a ratio of 1.25 need 13 pixels.
    QPixmap pixmap(QSize(static_cast<int>(std::ceil(size.width() * dpr)),
                         static_cast<int>(std::ceil(size.height() * dpr))));
    // Set before the painter opens, so that it draws in logical units and `size` covers the
    // pixmap.
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

}  // namespace

VectorPixmap::VectorPixmap(const QString& fileName, QSize size, const ColorMap& colormap)
    : QPixmap(render(fileName, size, colormap)) {}

}  // namespace loomset::widgets
