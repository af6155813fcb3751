// Drawing shared by the skinned controls.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

// A frame `width` logical pixels thick just inside `rect`, filled rather than stroked: a stroked
// one-pixel rectangle falls partly outside the widget on screens scaled by a fraction (150 %)
// and loses sides there.
inline void fillFrame(QPainter &painter, const QRect &rect, const QColor &colour, int width = 1)
{
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), width), colour);
    painter.fillRect(QRect(rect.left(), rect.bottom() - width + 1, rect.width(), width), colour);
    painter.fillRect(QRect(rect.left(), rect.top(), width, rect.height()), colour);
    painter.fillRect(QRect(rect.right() - width + 1, rect.top(), width, rect.height()), colour);
}
