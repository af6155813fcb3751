/*
 * Sizes the font in pixels, so it ignores the screen's dots per inch, and centres a window by its
 * current size.
 */
#include "components/FormDefaults.h"

#include <QScreen>
#include <QWidget>

QFont tahoma(int pixelHeight, bool bold)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

void centreInWorkArea(QWidget *window)
{
    const QRect area = window->screen()->availableGeometry();
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}
