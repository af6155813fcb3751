#include "components/PlaceholderArt.h"

#include <QLinearGradient>
#include <QPainter>

QPixmap placeholderButtonImage(QSize size, QColor ground, QColor mark)
{
    QPixmap image(size);
    image.fill(ground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(mark, 2));
    const int side = qMin(size.width(), size.height()) / 2;
    painter.drawEllipse(QRect(
        QPoint(size.width() / 2 - side / 2, size.height() / 2 - side / 2), QSize(side, side)));
    return image;
}

QIcon placeholderApplicationIcon()
{
    QPixmap image(48, 48);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::white);
    painter.setPen(QColor(200, 200, 200));
    painter.drawRoundedRect(QRectF(1.5, 1.5, 45, 45), 9, 9);
    const QColor cubes[]
        = { QColor(230, 80, 60), QColor(60, 160, 220), QColor(250, 180, 40), QColor(90, 180, 90) };
    for (int i = 0; i < 4; ++i) {
        painter.setBrush(cubes[i]);
        painter.setPen(Qt::NoPen);
        painter.drawRect(10 + (i % 2) * 15, 10 + (i / 2) * 15, 13, 13);
    }
    return QIcon(image);
}

QPixmap placeholderAboutPicture()
{
    QPixmap image(436, 269);
    image.fill(QColor(250, 252, 252));
    QPainter painter(&image);
    QLinearGradient banner(0, 0, 436, 0);
    banner.setColorAt(0, QColor(50, 103, 175));
    banner.setColorAt(0.5, QColor(64, 121, 197));
    banner.setColorAt(1, QColor(50, 103, 175));
    painter.fillRect(QRect(0, 0, 436, 172), banner);
    placeholderApplicationIcon().paint(&painter, QRect(40, 62, 48, 48));
    painter.setPen(Qt::white);
    QFont name(QStringLiteral("Tahoma"));
    name.setPixelSize(28);
    name.setBold(true);
    painter.setFont(name);
    painter.drawText(QPoint(104, 94), QStringLiteral("Zandrel"));
    return image;
}
