#include "components/TRzBackground.h"

#include <QLinearGradient>
#include <QPainter>

TRzBackground::TRzBackground(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TRzBackground::setGradient(const QColor &top, const QColor &bottom)
{
    top_ = top;
    bottom_ = bottom;
    update();
}

void TRzBackground::setImage(const QPixmap &image)
{
    image_ = image;
    update();
}

QPoint TRzBackground::imageOrigin(QSize area, QSize image)
{
    // C++ division truncates toward zero, negative quotients included.
    return { (area.width() - image.width()) / 2, (area.height() - image.height()) / 2 };
}

void TRzBackground::paintEvent(QPaintEvent *)
{
    // Painted off screen and copied in one step, so a resize never shows a half-drawn state.
    QPixmap frame(size() * devicePixelRatioF());
    frame.setDevicePixelRatio(devicePixelRatioF());
    {
        QPainter painter(&frame);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, top_);
        gradient.setColorAt(1, bottom_);
        painter.fillRect(rect(), gradient);
        if (!image_.isNull())
            painter.drawPixmap(
                imageOrigin(size(), image_.deviceIndependentSize().toSize()), image_);
    }
    QPainter(this).drawPixmap(0, 0, frame);
}
