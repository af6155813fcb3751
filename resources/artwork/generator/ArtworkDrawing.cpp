/*
 * Paints the client's pictures with QPainter and packs a square picture into a Windows icon file.
 * The picture functions start from canvas(), which lets them work in logical pixels, and share
 * font(), the logo tile and the arrows. clientAssets() calls them for one scale, then names and
 * converts the results. The functions keep no state between calls, but those that draw text rely
 * on the font that loadFont() registers, so it has to succeed first.
 */
#include "ArtworkDrawing.h"

#include "components/Artwork.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtEndian>

#include <cmath>

using namespace Qt::StringLiterals;

namespace artwork {

namespace {

// Must equal the family name inside the font file; loadFont() checks this, so another font file
// needs another name here.
const QString kFamily = u"WenQuanYi Micro Hei"_s;

// Builds the font for all text here; a fractional size is cut to whole pixels.
QFont font(qreal pixelSize, bool bold = false, bool antialiased = true)
{
    QFont f(kFamily);
    f.setPixelSize(int(pixelSize));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    // Without merging, a missing character is not borrowed from another installed font, which
    // would make the pictures differ between machines. Without subpixel smoothing, glyph edges get
    // no coloured fringes, which would show on a transparent ground.
    f.setStyleStrategy(antialiased
            ? QFont::StyleStrategy(
                QFont::PreferAntialias | QFont::NoSubpixelAntialias | QFont::NoFontMerging)
            : QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    return f;
}

// An image of `size` logical pixels drawn at `scale` device pixels each: every drawing below
// is in logical pixels, so the same code draws the 1x and the 2x image.
QImage canvas(QSize size, int scale, QColor ground = Qt::transparent)
{
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    // Must be set before a painter opens the image. A 185 x 50 canvas at scale 2 has 370 x 100
    // real pixels, while the painter still counts 185 x 50.
    image.setDevicePixelRatio(scale);
    image.fill(ground);
    return image;
}

// One cube in isometric view: its top, left and right faces lit from the upper left.
void drawCube(QPainter &painter, QPointF top, qreal edge, QColor colour)
{
    // The slanted edges run 30 degrees from the horizontal: w is the cosine part and h the sine
    // part. For an edge of 10 they are 8.66 and 5, so the cube is 17.32 wide and 20 high.
    const qreal w = edge * 0.8660254;
    const qreal h = edge * 0.5;
    // The corner where the three faces meet, one edge below the top vertex. The faces share their
    // corner points exactly, so no gap opens between them.
    const QPointF centre = top + QPointF(0, 2 * h);
    const QPointF faceTop[] = { top, top + QPointF(w, h), centre, top + QPointF(-w, h) };
    const QPointF faceLeft[]
        = { top + QPointF(-w, h), centre, centre + QPointF(0, edge), top + QPointF(-w, h + edge) };
    const QPointF faceRight[]
        = { centre, top + QPointF(w, h), top + QPointF(w, h + edge), centre + QPointF(0, edge) };
    // The outline grows with the cube but stays at least half a pixel wide, the limit being
    // reached at an edge of 7.
    painter.setPen(
        QPen(colour.darker(160), qMax(0.5, edge / 14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(colour.lighter(135));
    painter.drawPolygon(faceTop, 4);
    painter.setBrush(colour);
    painter.drawPolygon(faceLeft, 4);
    painter.setBrush(colour.darker(130));
    painter.drawPolygon(faceRight, 4);
}

// The cluster: three cubes on the ground around a hidden corner one, and one stacked on that
// corner, drawn back to front. Grid (i, j, k): i to the right, j to the left, k up.
void drawCubeCluster(QPainter &painter, QRectF box)
{
    struct Cube {
        int i, j, k;
        QColor colour;
    };
    // The order is the painting order, as nothing else decides what hides what. Blue has to come
    // last: it covers the left face of green and the right face of amber, which would otherwise be
    // painted over it.
    const Cube cubes[] = {
        { 0, 0, 1, QColor(226, 68, 56) }, // red, on top
        { 1, 0, 0, QColor(76, 176, 80) }, // green, right
        { 0, 1, 0, QColor(246, 170, 30) }, // amber, left
        { 1, 1, 0, QColor(52, 132, 214) }, // blue, in front
    };
    // In edges, the cluster spans 4 * 0.866 across and 4 high, its middle one edge below the top
    // vertex of the corner cube.
    const qreal edge = qMin(box.width() / (4 * 0.8660254), box.height() / 4.0);
    for (const Cube &cube : cubes) {
        // One step in i or j moves half an edge down, one in k a whole edge up; the last edge
        // taken off centres the cluster. Red starts two edges above the centre, and blue starts at
        // the centre and ends two edges below it.
        const QPointF top = box.center()
            + QPointF((cube.i - cube.j) * 0.8660254 * edge,
                (cube.i + cube.j) * 0.5 * edge - cube.k * edge - edge);
        drawCube(painter, top, edge, cube.colour);
    }
}

void drawLogoTile(QPainter &painter, QRectF tile)
{
    // The measures follow the tile's width, so one function serves the small title logo and the
    // large one in the about picture.
    const qreal radius = tile.width() * 0.2;
    painter.setPen(QPen(QColor(206, 214, 226), qMax(1.0, tile.width() / 48)));
    painter.setBrush(Qt::white);
    // Half a pixel inwards, because a stroke lies half on each side of its path: a one-pixel
    // outline then stays inside the tile.
    painter.drawRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    const qreal inset = tile.width() * 0.14;
    drawCubeCluster(painter, tile.adjusted(inset, inset, -inset, -inset));
}

// Two arrows chasing each other around a circle of `radius`, centred at the origin.
void drawChasingArrows(QPainter &painter, qreal radius, qreal thickness, QColor colour)
{
    const QRectF circle(-radius, -radius, 2 * radius, 2 * radius);
    const qreal head = thickness * 1.9;
    for (int half = 0; half < 2; ++half) {
        // The arcs run from 200 to 325 and from 380 to 505 degrees, leaving gaps of 55 degrees for
        // the heads.
        const qreal start = 200 + half * 180; // degrees, counter-clockwise from three o'clock
        const qreal span = 125;
        painter.setPen(QPen(colour, thickness, Qt::SolidLine, Qt::FlatCap));
        painter.setBrush(Qt::NoBrush);
        // QPainter takes angles in sixteenths of a degree. The flat cap ends the stroke where the
        // head begins.
        painter.drawArc(circle, int(start * 16), int(span * 16));
        // The head at the arc's end, pointing along it.
        const qreal end = qDegreesToRadians(start + span);
        // The middle of the head's base; the point lies one head length further. The sine is
        // negated because y grows downwards in the image while the angles run counter-clockwise.
        const QPointF tip(radius * std::cos(end), -radius * std::sin(end));
        const QPointF along(-std::sin(end), -std::cos(end)); // direction of travel
        const QPointF across(std::cos(end), -std::sin(end));
        painter.setBrush(colour);
        painter.setPen(Qt::NoPen);
        // With a thickness of 2.2 the head is 4.18 long and 8.36 wide at its base.
        const QPointF arrow[] = { tip + along * head, tip + across * head, tip - across * head };
        painter.drawPolygon(arrow, 3);
    }
}

QImage titleImage(const QString &siteAddress, int scale)
{
    QImage image = canvas(QSize(185, 50), scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawLogoTile(painter, QRectF(3, 4, 42, 42));
    painter.setFont(font(19, true));
    painter.setPen(QColor(64, 64, 64));
    const QRectF name(52, 4, 80, 26);
    painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter, u"Zandrel"_s);
    // Measured while the painter still holds the 19-pixel bold font; after the next setFont() the
    // badge would be placed by the wrong width.
    const qreal nameRight = 52 + QFontMetricsF(painter.font()).horizontalAdvance(u"Zandrel"_s);
    const QRectF badge(nameRight + 4, 9, 40, 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(84, 170, 232));
    painter.drawRoundedRect(badge, 4, 4);
    painter.setFont(font(11, true));
    painter.setPen(Qt::white);
    painter.drawText(badge, Qt::AlignCenter, u"迷你版"_s);
    painter.setFont(font(10));
    painter.setPen(QColor(72, 150, 220));
    painter.drawText(QRectF(52, 30, 130, 16), Qt::AlignLeft | Qt::AlignVCenter, siteAddress);
    return image;
}

// Two characters on a transparent ground, with no partly transparent pixels.
QImage titleGlyph(const QString &text, int scale)
{
    QImage image = canvas(QSize(26, 13), scale);
    QPainter painter(&image);
    // The last argument turns smoothing off, so a pixel is either fully painted or left clear. Two
    // full-width characters of 12 pixels take 24 of the 26 available.
    painter.setFont(font(12, false, false));
    painter.setPen(QColor::fromRgb(kSiteBlue));
    painter.drawText(QRect(0, 0, 26, 13), Qt::AlignCenter, text);
    return image;
}

QImage moreGlyph(int scale)
{
    // The frame is the outermost logical pixel all round, filled rather than stroked so that it
    // is as thick as the image is scaled.
    QImage image = canvas(QSize(13, 11), scale, QColor(150, 168, 198));
    QPainter painter(&image);
    painter.fillRect(QRect(1, 1, 11, 9), QColor(196, 208, 226));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // Points down, with its tip at 6.5, the middle of the 13-pixel width.
    const QPointF triangle[] = { { 3, 4 }, { 10, 4 }, { 6.5, 7.5 } };
    painter.drawPolygon(triangle, 3);
    return image;
}

QImage searchButton(int scale)
{
    QImage image = canvas(QSize(21, 22), scale, QColor(40, 104, 176)); // the rim
    QPainter painter(&image);
    // Runs over just the rows filled below, 1 to 21, so both end colours are reached inside the
    // rim.
    QLinearGradient tile(0, 1, 0, 21);
    tile.setColorAt(0, QColor(120, 186, 242));
    tile.setColorAt(1, QColor(70, 146, 222));
    painter.fillRect(QRect(1, 1, 19, 20), tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(9, 9.5), 4.5, 4.5);
    painter.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
    // Starts about 5.1 from the lens's centre, inside the ring, whose outer edge is at 5.5, so the
    // handle joins it without a gap.
    painter.drawLine(QPointF(12.6, 13.1), QPointF(16, 16.5));
    return image;
}

QImage refreshButton(bool hot, int scale)
{
    // The ground is opaque because this picture is stored without an alpha channel.
    QImage image = canvas(QSize(22, 22), scale, QColor(235, 242, 252));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Before the rotation, so that the arrows turn about the button's centre and not its corner.
    // The heads reach 10.68 from there, so they fit within 11 at any angle.
    painter.translate(11, 11);
    if (hot)
        painter.rotate(45);
    drawChasingArrows(painter, 6.5, 2.2, QColor(46, 158, 64));
    return image;
}

QImage refreshMenuImage(int scale)
{
    QImage image = canvas(QSize(16, 16), scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(8, 8);
    // The outer corners of the heads are 8.42 from the centre, more than half the picture; they
    // fit because they lie on a slant, at most 6.9 sideways. Turned as in the hot button, they
    // would be cut off.
    drawChasingArrows(painter, 5, 1.8, QColor(46, 158, 64));
    return image;
}

QImage aboutMenuImage(int scale)
{
    QImage image = canvas(QSize(16, 16), scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centred above and to the left of the disc's middle at (8, 8), which gives the disc its
    // highlight.
    QRadialGradient disc(QPointF(6, 5), 10);
    disc.setColorAt(0, QColor(96, 162, 240));
    disc.setColorAt(1, QColor(28, 96, 200));
    painter.setPen(QPen(QColor(200, 222, 250), 1.2));
    painter.setBrush(disc);
    // The 1.2-wide outline reaches 0.6 beyond this circle, leaving 0.4 clear at the picture's
    // edge.
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    painter.setFont(font(12, true));
    painter.setPen(Qt::white);
    painter.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, u"?"_s);
    return image;
}

QImage aboutPicture(const QString &siteAddress, int scale)
{
    QImage image = canvas(QSize(436, 269), scale, QColor(250, 252, 252));
    QPainter painter(&image);
    QLinearGradient banner(0, 0, 436, 0);
    banner.setColorAt(0, QColor(50, 103, 175));
    banner.setColorAt(0.5, QColor(64, 121, 197));
    banner.setColorAt(1, QColor(50, 103, 175));
    // The banner fills the upper 172 rows; the 97 below keep the plain ground.
    painter.fillRect(QRect(0, 0, 436, 172), banner);
    painter.setRenderHint(QPainter::Antialiasing);
    drawLogoTile(painter, QRectF(48, 46, 80, 80));
    painter.setPen(Qt::white);
    painter.setFont(font(38, true));
    painter.drawText(QRectF(146, 44, 280, 48), Qt::AlignLeft | Qt::AlignVCenter, u"Zandrel"_s);
    painter.setFont(font(20, true));
    painter.drawText(QRectF(146, 90, 280, 26), Qt::AlignLeft | Qt::AlignVCenter, u"迷你版"_s);
    painter.setFont(font(13));
    painter.drawText(QRectF(146, 118, 280, 20), Qt::AlignLeft | Qt::AlignVCenter, siteAddress);
    return image;
}

// A 32-bit opaque image keeps its alpha channel (all 255), so that it is stored with one.
QImage inFormat(const QImage &image, Depth depth)
{
    // Rgb24 drops the alpha channel, so it suits pictures with an opaque ground. The other depths
    // become straight alpha, converted from the canvas's premultiplied form.
    return image.convertToFormat(
        depth == Depth::Rgb24 ? QImage::Format_RGB888 : QImage::Format_ARGB32);
}

} // namespace

bool loadFont()
{
    // The second test catches a file that loads but holds another family; Qt would then quietly
    // draw with a substitute.
    return QFontDatabase::addApplicationFont(QString::fromLatin1(kFontFile)) >= 0
        && QFontDatabase::families().contains(kFamily);
}

QImage logoIcon(int size)
{
    // The size is in real pixels, so the scale is 1 and a caller wanting a 2x icon passes a
    // doubled size. For 48 the margin is 2 and the tile 44.
    QImage image = canvas(QSize(size, size), 1);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal margin = size / 24.0;
    drawLogoTile(painter, QRectF(margin, margin, size - 2 * margin, size - 2 * margin));
    return image.convertToFormat(QImage::Format_ARGB32);
}

QList<Asset> clientAssets(const QString &siteAddress, int scale)
{
    // The depth beside each picture has to suit its ground: those on a transparent canvas need
    // Argb32 to keep it. The application icon has its size multiplied here, since logoIcon() takes
    // no scale.
    const QList<Asset> drawn = {
        { u"title.png"_s, titleImage(siteAddress, scale), Depth::Argb32 },
        { u"login-glyph.png"_s, titleGlyph(u"登陆"_s, scale), Depth::Argb32 },
        { u"register-glyph.png"_s, titleGlyph(u"注册"_s, scale), Depth::Argb32 },
        { u"more-glyph.png"_s, moreGlyph(scale), Depth::Opaque32 },
        { u"search-button.png"_s, searchButton(scale), Depth::Opaque32 },
        { u"refresh-button.png"_s, refreshButton(false, scale), Depth::Rgb24 },
        { u"refresh-button-hot.png"_s, refreshButton(true, scale), Depth::Rgb24 },
        { u"about-menu-image.png"_s, aboutMenuImage(scale), Depth::Argb32 },
        { u"refresh-menu-image.png"_s, refreshMenuImage(scale), Depth::Argb32 },
        { u"application-icon.png"_s, logoIcon(48 * scale), Depth::Argb32 },
        { u"about-picture.bmp"_s, aboutPicture(siteAddress, scale), Depth::Rgb24 },
    };
    QList<Asset> assets;
    for (const Asset &asset : drawn) {
        assets.append({ artwork::atScale(asset.fileName, scale), inFormat(asset.image, asset.depth),
            asset.depth });
    }
    return assets;
}

// The picture must be square, as its width is used for both directions.
QByteArray windowsIcon(const QImage &icon48)
{
    // Gives four bytes a pixel with straight alpha, which the row casts and the alpha test below
    // depend on.
    const QImage image = icon48.convertToFormat(QImage::Format_ARGB32);
    const int side = image.width();
    // The mask has one bit a pixel, and its rows are padded to whole groups of four bytes: 48
    // pixels need 6 bytes and take 8.
    const int maskStride = ((side + 31) / 32) * 4;
    // Header, colours and mask: for 48 pixels 40 + 9216 + 384 = 9640 bytes.
    const quint32 imageBytes = 40 + side * side * 4 + maskStride * side;

    QByteArray out;
    // Swaps its own copy where the host is big-endian, so the file is the same on any machine.
    const auto u16 = [&out](quint16 v) {
        v = qToLittleEndian(v);
        out.append(reinterpret_cast<const char *>(&v), 2);
    };
    const auto u32 = [&out](quint32 v) {
        v = qToLittleEndian(v);
        out.append(reinterpret_cast<const char *>(&v), 4);
    };
    // ICONDIR and its one entry.
    u16(0);
    u16(1);
    u16(1);
    // One byte holds the side, so 256 is written as 0, which the format reads as 256; larger sides
    // cannot be expressed.
    out.append(char(side));
    out.append(char(side));
    out.append(char(0)); // no palette
    out.append(char(0));
    u16(1); // planes
    u16(32); // bits per pixel
    u32(imageBytes);
    // Where the picture data starts: right after the 6-byte directory and its 16-byte entry.
    u32(6 + 16);
    // BITMAPINFOHEADER: the height counts the colour rows and the mask rows.
    u32(40);
    u32(quint32(side));
    u32(quint32(2 * side));
    u16(1);
    u16(32);
    u32(0); // BI_RGB
    u32(quint32(side * side * 4 + maskStride * side));
    u32(0);
    u32(0);
    u32(0);
    u32(0);
    // Colour rows bottom-up, BGRA with straight alpha; then the mask, set where fully transparent.
    for (int y = side - 1; y >= 0; --y) {
        // Written low byte first, a QRgb comes out in the file's order: 0xFF3484D6 becomes D6 84
        // 34 FF.
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < side; ++x)
            u32(row[x]);
    }
    for (int y = side - 1; y >= 0; --y) {
        // Starts all clear for each row, padding included, so just the transparent pixels need a
        // bit set.
        QByteArray mask(maskStride, '\0');
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < side; ++x) {
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. Partly
            // transparent pixels stay unset and rely on their alpha.
            if (qAlpha(row[x]) == 0)
                mask[x / 8] = char(mask[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(mask);
    }
    return out;
}

} // namespace artwork
