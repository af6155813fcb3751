/*
 * Paints small images in code, each call afresh, at fixed sizes except for the button image, whose
 * size the caller gives. Each function fills its pixmap first, because new pixels are undefined,
 * then opens a painter and draws from back to front. The application icon doubles as the logo of
 * the about picture and the title image, so a change to it shows in both.
 */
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
    // The circle is half the shorter side across; at 21 x 22 that is 10, with its corner at (5,
    // 6).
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
    // The half-pixel inset puts the one-pixel outline on whole pixels, so smoothing does not blur
    // its straight sides.
    painter.drawRoundedRect(QRectF(1.5, 1.5, 45, 45), 9, 9);
    const QColor cubes[]
        = { QColor(230, 80, 60), QColor(60, 160, 220), QColor(250, 180, 40), QColor(90, 180, 90) };
    for (int i = 0; i < 4; ++i) {
        painter.setBrush(cubes[i]);
        painter.setPen(Qt::NoPen);
        // The remainder picks the column and the quotient the row, so i = 2 lands at (10, 25).
        // Steps of 15 leave 2 pixels between squares of 13, and the block spans 10 to 38, centred
        // in 48.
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
    // The point is the start of the text's baseline, not its top left corner.
    painter.drawText(QPoint(104, 94), QStringLiteral("Zandrel"));
    return image;
}

QPixmap placeholderTitleImage()
{
    QPixmap image(185, 50);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    placeholderApplicationIcon().paint(&painter, QRect(2, 5, 40, 40));
    QFont name(QStringLiteral("Tahoma"));
    name.setPixelSize(17);
    name.setBold(true);
    painter.setFont(name);
    painter.setPen(QColor(70, 70, 70));
    painter.drawText(QPoint(48, 25), QStringLiteral("Zandrel"));
    painter.setBrush(QColor(90, 170, 230));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(124, 10, 44, 18), 4, 4);
    // The copy keeps the bold weight; the address below has to switch it off.
    QFont badge = name;
    badge.setPixelSize(11);
    painter.setFont(badge);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(124, 10, 44, 18), Qt::AlignCenter, QStringLiteral("迷你版"));
    QFont address = name;
    address.setPixelSize(9);
    address.setBold(false);
    painter.setFont(address);
    painter.setPen(QColor(90, 160, 220));
    painter.drawText(QPoint(48, 42), QStringLiteral("www.zandrel.example"));
    return image;
}

QPixmap placeholderTitleGlyph(const QString &text)
{
    QPixmap image(26, 13);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(QColor(0, 102, 153));
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

QPixmap placeholderMoreGlyph()
{
    QPixmap image(13, 11);
    image.fill(QColor(196, 208, 226));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    painter.drawRect(1, 1, 10, 8);
    // Set only after the box is drawn, so that the box stays an outline and just the triangle is
    // filled.
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    const QPointF triangle[] = { { 3.5, 4 }, { 9.5, 4 }, { 6.5, 7.5 } };
    painter.drawPolygon(triangle, 3);
    return image;
}

QPixmap placeholderMenuImage(MenuImage kind)
{
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (kind == MenuImage::Refresh) {
        painter.setPen(QPen(QColor(40, 160, 60), 2));
        // Angles are in sixteenths of a degree, anticlockwise from three o'clock: the arcs run
        // from 30 to 180 and from 210 to 360, leaving two gaps of 30 degrees.
        painter.drawArc(QRectF(2.5, 2.5, 11, 11), 30 * 16, 150 * 16);
        painter.drawArc(QRectF(2.5, 2.5, 11, 11), 210 * 16, 150 * 16);
    } else {
        painter.setBrush(QColor(40, 110, 210));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(1, 1, 14, 14));
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(11);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, QStringLiteral("?"));
    }
    return image;
}

QPixmap placeholderRefreshButtonImage(bool hot)
{
    QPixmap image(22, 22);
    image.fill(QColor(235, 242, 252));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the origin to the centre first, so that the rotation turns the arrows in place and the
    // shapes below can use coordinates around zero.
    painter.translate(11, 11);
    if (hot)
        painter.rotate(45);
    painter.setPen(QPen(QColor(40, 160, 60), 2));
    painter.drawArc(QRectF(-6, -6, 12, 12), 30 * 16, 140 * 16);
    painter.drawArc(QRectF(-6, -6, 12, 12), 210 * 16, 140 * 16);
    painter.setBrush(QColor(40, 160, 60));
    painter.setPen(Qt::NoPen);
    const QPointF head[] = { { 6, -4 }, { 9, 1 }, { 3, 1 } };
    painter.drawPolygon(head, 3);
    // The first head with both signs reversed, (6, -4) becoming (-6, 4), so the two arrows stay
    // half a turn apart.
    const QPointF tail[] = { { -6, 4 }, { -9, -1 }, { -3, -1 } };
    painter.drawPolygon(tail, 3);
    return image;
}
