// Plain stand-in images of the right sizes, until the client's artwork is drawn.
#pragma once

#include <QIcon>
#include <QPixmap>

QPixmap placeholderButtonImage(QSize size, QColor ground, QColor mark);
QIcon placeholderApplicationIcon();
