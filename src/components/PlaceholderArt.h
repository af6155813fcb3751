// Plain stand-in images of the right sizes, until the client's artwork is drawn.
#pragma once

#include <QIcon>
#include <QPixmap>

QPixmap placeholderButtonImage(QSize size, QColor ground, QColor mark);
QIcon placeholderApplicationIcon();
// 436 x 269: a blue banner of 172 rows with the logo and name over a near-white lower part.
QPixmap placeholderAboutPicture();
