// The client's images, built into the program (drawn by resources/artwork/generator at 1x and,
// for high-density screens, at 2x).
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace artwork {

// The bitmap buttons' transparent colour, olive; none of the images holds it, so each is drawn
// whole.
inline constexpr QRgb kTransparentColour = qRgb(128, 128, 0);

// The scales every image is drawn at.
inline constexpr int kScales[] = { 1, 2 };

// The sizes of the application icon in the desktop's icon theme (hicolor), which the program
// also carries for its window and notification-area icon.
inline constexpr int kDesktopIconSizes[] = { 16, 22, 24, 32, 48, 64, 128, 256 };
inline QString desktopIconFile(int side)
{
    return QStringLiteral("hicolor/%1x%1/apps/zandrel-mini.png").arg(side);
}

// The file of an image drawn at `scale`, in Qt's naming: "title.png" at 2 is "title@2x.png".
inline QString atScale(const QString &fileName, int scale)
{
    if (scale == 1)
        return fileName;
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return fileName.left(dot) + u'@' + QString::number(scale) + u'x' + fileName.mid(dot);
}

// The image for the screens the program shows on (the highest device pixel ratio among them):
// the 1x drawing at 1, the 2x drawing at 2 and above, and in between the 2x drawing scaled
// down smoothly to the ratio, so that no screen gets a 1x image blown up.
QPixmap image(const QString &fileName);

inline QPixmap titleImage()
{
    return image(QStringLiteral("title.png"));
} // 185 x 50, alpha
inline QPixmap loginGlyph()
{
    return image(QStringLiteral("login-glyph.png"));
} // 26 x 13
inline QPixmap registerGlyph()
{
    return image(QStringLiteral("register-glyph.png"));
} // 26 x 13
inline QPixmap moreGlyph()
{
    return image(QStringLiteral("more-glyph.png"));
} // 13 x 11
inline QPixmap searchButton()
{
    return image(QStringLiteral("search-button.png"));
} // 21 x 22
inline QPixmap refreshButton()
{
    return image(QStringLiteral("refresh-button.png"));
} // 22 x 22
inline QPixmap refreshButtonHot()
{
    return image(QStringLiteral("refresh-button-hot.png"));
} // turned 45 degrees
inline QPixmap aboutPicture()
{
    return image(QStringLiteral("about-picture.bmp"));
} // 436 x 269

// The menu images (16 x 16) and the application icon (48 x 48, with the desktop's icon sizes
// beside it): icons, which pick the drawing that fits each screen when they are drawn.
QIcon refreshMenuImage();
QIcon aboutMenuImage();
QIcon applicationIcon();

} // namespace artwork
