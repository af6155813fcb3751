// Plain stand-in images of the right sizes, until the client's artwork is drawn.
#pragma once

#include <QIcon>
#include <QPixmap>

QPixmap placeholderButtonImage(QSize size, QColor ground, QColor mark);
QIcon placeholderApplicationIcon();
// 436 x 269: a blue banner of 172 rows with the logo and name over a near-white lower part.
QPixmap placeholderAboutPicture();
// 185 x 50: the logo, the site's name and the "迷你版" badge, for the title bar.
QPixmap placeholderTitleImage();
// 26 x 13: two characters in the site's blue on a transparent ground.
QPixmap placeholderTitleGlyph(const QString &text);
// 13 x 11: the more button's box with its down-pointing triangle.
QPixmap placeholderMoreGlyph();
enum class MenuImage { Refresh, About };
QPixmap placeholderMenuImage(MenuImage kind); // 16 x 16
QPixmap placeholderRefreshButtonImage(bool hot); // 22 x 22; the hot one turned by 45 degrees
