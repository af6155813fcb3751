#include "components/Artwork.h"

#include <QGuiApplication>

#include <cmath>

namespace artwork {

namespace {

QString resource(const QString &fileName)
{
    return QStringLiteral(":/artwork/") + fileName;
}

// An image's drawings for an icon, each marked with its device pixel ratio: the 1x and the 2x
// one, and where the screens' ratio lies between, the 2x one fitted to it (an icon picks the
// drawing of the nearest ratio, and would blow the 1x one up at 1.25 or 1.5).
QIcon drawingsOf(const QString &fileName)
{
    QIcon icon;
    for (int scale : kScales) {
        QPixmap drawn(resource(atScale(fileName, scale)));
        drawn.setDevicePixelRatio(scale);
        icon.addPixmap(drawn);
    }
    const qreal ratio = qGuiApp->devicePixelRatio();
    if (ratio > 1 && ratio < 2)
        icon.addPixmap(image(fileName));
    return icon;
}

} // namespace

QPixmap image(const QString &fileName)
{
    const qreal ratio = qGuiApp->devicePixelRatio();
    if (ratio <= 1)
        return QPixmap(resource(fileName));
    QPixmap drawn(resource(atScale(fileName, 2)));
    drawn.setDevicePixelRatio(2);
    if (ratio >= 2)
        return drawn;
    const QSize logical = drawn.deviceIndependentSize().toSize();
    const QSize device(
        int(std::lround(logical.width() * ratio)), int(std::lround(logical.height() * ratio)));
    QPixmap fitted = drawn.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    fitted.setDevicePixelRatio(ratio);
    return fitted;
}

QIcon refreshMenuImage()
{
    return drawingsOf(QStringLiteral("refresh-menu-image.png"));
}

QIcon aboutMenuImage()
{
    return drawingsOf(QStringLiteral("about-menu-image.png"));
}

QIcon applicationIcon()
{
    // Every drawing at its own size (the 2x application icon is the 96 x 96 one): the desktop
    // and the icon pick by the pixels they need.
    QIcon icon;
    for (int side : kDesktopIconSizes)
        icon.addFile(resource(desktopIconFile(side)), { side, side });
    // Read as a plain 96 x 96 image: by its name alone it would count as a 48 x 48 one at 2x.
    QPixmap large(resource(atScale(QStringLiteral("application-icon.png"), 2)));
    large.setDevicePixelRatio(1);
    icon.addPixmap(large);
    return icon;
}

} // namespace artwork
