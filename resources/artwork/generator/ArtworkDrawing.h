// Draws every image of the client's artwork. The images are drawn once, by draw_artwork, and
// committed; the program only loads them. Everything is drawn from these sources and one packaged
// font, so the same machine always draws the same pixels.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace artwork {

// The font every text of the artwork is drawn in (Debian's fonts-wqy-microhei).
inline constexpr char kFontFile[] = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// Loads the font; false when it is not installed.
bool loadFont();

// The site's blue, used by the title-bar glyphs.
inline constexpr QRgb kSiteBlue = 0xFF006699;

enum class Depth {
    Rgb24, // no alpha channel
    Argb32, // per-pixel alpha
    Opaque32, // 32 bits, every pixel opaque
};

struct Asset {
    QString fileName; // under resources/artwork/
    QImage image;
    Depth depth;
};

// The site's logo (a cluster of cubes on a white rounded tile) at `size` x `size`, transparent
// around the tile.
QImage logoIcon(int size);

// Every asset the program loads, in the order they are listed in the artwork table, drawn at
// `scale` (1, or 2 for high-density screens, named with "@2x"). `siteAddress` is the web
// address the title image and the About picture show.
QList<Asset> clientAssets(const QString &siteAddress, int scale);

// The Windows icon file: one 48 x 48 32-bit image with alpha in the classic (bitmap) form.
QByteArray windowsIcon(const QImage &icon48);

} // namespace artwork
