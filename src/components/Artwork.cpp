#include "components/Artwork.h"

#include <QGuiApplication>

#include <cmath>

namespace artwork {

namespace {

QString resource(const QString &fileName)
{
    return QStringLiteral(":/artwork/") + fileName;
}

// Both drawings of an image, each marked with its device pixel ratio.
QIcon bothScales(const QString &fileName)
{
    QIcon icon;
    for (int scale : kScales) {
        QPixmap drawn(resource(atScale(fileName, scale)));
        drawn.setDevicePixelRatio(scale);
        icon.addPixmap(drawn);
    }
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
    return bothScales(QStringLiteral("refresh-menu-image.png"));
}

QIcon aboutMenuImage()
{
    return bothScales(QStringLiteral("about-menu-image.png"));
}

QIcon applicationIcon()
{
    QIcon icon = bothScales(QStringLiteral("application-icon.png"));
    for (int side : kDesktopIconSizes)
        icon.addFile(resource(desktopIconFile(side)), { side, side });
    return icon;
}

} // namespace artwork
