#include "components/TsfFlashPlayer.h"

TsfFlashPlayer::TsfFlashPlayer(QWidget *parent) : QWidget(parent)
{
    // Starts without a size; the main window's paint places it.
    resize(0, 0);
}

// Each assignment moves only when the value differs, so repeated paints cost nothing.
void TsfFlashPlayer::setWidth(int width)
{
    if (width != this->width())
        resize(width, height());
}

void TsfFlashPlayer::setHeight(int height)
{
    if (height != this->height())
        resize(width(), height);
}

void TsfFlashPlayer::setTop(int top)
{
    if (top != y())
        move(x(), top);
}

void TsfFlashPlayer::setLeft(int left)
{
    if (left != x())
        move(left, y());
}
