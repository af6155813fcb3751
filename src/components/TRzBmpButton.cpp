/*
 * Masks each picture as it is set, so a repaint only has to choose one and draw it. The setters
 * and the enter and leave handlers change the state and call update(); paintEvent then takes its
 * picture from currentImage(). The up picture alone fixes the widget's size.
 */
#include "components/TRzBmpButton.h"

#include <QKeyEvent>
#include <QPainter>

TRzBmpButton::TRzBmpButton(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

QPixmap TRzBmpButton::masked(const QPixmap &image) const
{
    if (!transparent_.isValid() || image.isNull())
        return image;
    QPixmap drawn = image;
    drawn.setMask(image.createMaskFromColor(transparent_, Qt::MaskInColor));
    return drawn;
}

void TRzBmpButton::setTransparentColor(const QColor &colour)
{
    transparent_ = colour;
    // Pictures set before the colour are masked here and later ones in their setters, so either
    // order works.
    up_ = masked(up_);
    hot_ = masked(hot_);
    update();
}

void TRzBmpButton::setUpImage(const QPixmap &image)
{
    up_ = masked(image);
    // A 200 by 60 pixmap with a device pixel ratio of 2 makes a 100 by 30 button.
    setFixedSize(image.deviceIndependentSize().toSize());
    update();
}

void TRzBmpButton::setHotImage(const QPixmap &image)
{
    hot_ = masked(image);
    update();
}

QSize TRzBmpButton::sizeHint() const
{
    return up_.deviceIndependentSize().toSize();
}

const QPixmap &TRzBmpButton::currentImage() const
{
    return pointerInside_ && !isDown() && !hot_.isNull() ? hot_ : up_;
}

void TRzBmpButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, currentImage());
}

void TRzBmpButton::keyPressEvent(QKeyEvent *event)
{
    // Space is the button's own (a click on its release); Enter clicks at once.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !event->isAutoRepeat()) {
        // Holding Enter clicks once, since its repeats fail the test above.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TRzBmpButton::enterEvent(QEnterEvent *event)
{
    pointerInside_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TRzBmpButton::leaveEvent(QEvent *event)
{
    pointerInside_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}
