// The client's images, built into the program (drawn by resources/artwork/generator).
#pragma once

#include <QIcon>
#include <QPixmap>

namespace artwork {

// The bitmap buttons' transparent colour, olive; none of the images holds it, so each is drawn
// whole.
inline constexpr QRgb kTransparentColour = qRgb(128, 128, 0);

inline QPixmap image(const char *fileName)
{
    return QPixmap(QStringLiteral(":/artwork/") + QLatin1StringView(fileName));
}

inline QPixmap titleImage()
{
    return image("title.png");
} // 185 x 50, alpha
inline QPixmap loginGlyph()
{
    return image("login-glyph.png");
} // 26 x 13
inline QPixmap registerGlyph()
{
    return image("register-glyph.png");
} // 26 x 13
inline QPixmap moreGlyph()
{
    return image("more-glyph.png");
} // 13 x 11
inline QPixmap searchButton()
{
    return image("search-button.png");
} // 21 x 22
inline QPixmap refreshButton()
{
    return image("refresh-button.png");
} // 22 x 22
inline QPixmap refreshButtonHot()
{
    return image("refresh-button-hot.png");
} // turned 45 degrees
inline QPixmap refreshMenuImage()
{
    return image("refresh-menu-image.png");
} // 16 x 16
inline QPixmap aboutMenuImage()
{
    return image("about-menu-image.png");
} // 16 x 16
inline QPixmap aboutPicture()
{
    return image("about-picture.bmp");
} // 436 x 269
inline QIcon applicationIcon()
{
    return QIcon(image("application-icon.png"));
} // 48 x 48

} // namespace artwork
