/*
 * Turns icons into raw pixels and carries the tray and menu structs to and from D-Bus messages.
 * Each type has a << that writes its fields and a >> that reads them, and registerTypes ties these
 * pairs to Qt D-Bus, which calls them whenever such a value is sent or received. The order of the
 * fields is the wire format, so a change in one operator of a pair needs the same change in the
 * other and in the struct's signature. Structs nest through their operators: a tooltip writes its
 * images with the IconPixmap pair, and a menu layout its children with its own.
 */
#include "platform/posix/dbus/TrayProtocolTypes.h"

#include <QDBusMetaType>
#include <QIcon>
#include <QImage>
#include <QtEndian>

namespace dbus_tray {

IconPixmaps iconPixmaps(const QIcon &icon)
{
    // The sizes panels draw, and no larger: every read of the property carries them all.
    const auto drawn = [](const QSize &size) {
        return size.width() >= kSmallestIconSize && size.width() <= kLargestIconSize;
    };
    QList<QSize> sizes = icon.availableSizes();
    sizes.removeIf([&](const QSize &size) { return !drawn(size); });
    // An icon offering 16 and 128 keeps only 16. One that offers just 128, or reports no sizes, as
    // scalable icons may, is rendered at these instead.
    if (sizes.isEmpty())
        sizes = { { 16, 16 }, { 22, 22 }, { 24, 24 }, { 32, 32 }, { 48, 48 }, { 64, 64 } };
    IconPixmaps pixmaps;
    for (const QSize &size : sizes) {
        // The ratio 1.0 keeps the size in real pixels on a scaled screen. The conversion also
        // undoes premultiplied alpha.
        const QImage image
            = icon.pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        // An icon with nothing to draw gives a null image, so a null icon ends as an empty list.
        if (image.isNull())
            continue;
        // The size is taken from the image, since a pixmap may come out smaller than the one asked
        // for.
        IconPixmap pixmap { image.width(), image.height(), {} };
        // Four bytes a pixel: 22 by 22 takes 1936.
        pixmap.argb.resize(qsizetype(image.width()) * image.height() * 4);
        auto *out = reinterpret_cast<quint32 *>(pixmap.argb.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
            // A pixel is a number in the machine's own byte order. Opaque red, 0xffff0000, must
            // leave as the bytes ff ff 00 00 on any machine.
            for (int x = 0; x < image.width(); ++x)
                *out++ = qToBigEndian(line[x]);
        }
        pixmaps.append(pixmap);
    }
    return pixmaps;
}

void registerTypes()
{
    qDBusRegisterMetaType<IconPixmap>();
    qDBusRegisterMetaType<IconPixmaps>();
    qDBusRegisterMetaType<ToolTip>();
    qDBusRegisterMetaType<MenuLayout>();
    qDBusRegisterMetaType<MenuItemProperties>();
    qDBusRegisterMetaType<MenuItemPropertiesList>();
    qDBusRegisterMetaType<MenuItemPropertyNames>();
    qDBusRegisterMetaType<MenuItemPropertyNamesList>();
    qDBusRegisterMetaType<MenuEvent>();
    qDBusRegisterMetaType<MenuEvents>();
    // The adaptors' methods and signals name the lists by these names, which Qt D-Bus looks up
    // as they are written: unknown to it, it would leave the methods out (EventGroup,
    // ItemsPropertiesUpdated) and say so on stderr whenever a panel looks.
    qRegisterMetaType<IconPixmaps>("dbus_tray::IconPixmaps");
    qRegisterMetaType<MenuItemPropertiesList>("dbus_tray::MenuItemPropertiesList");
    qRegisterMetaType<MenuItemPropertyNamesList>("dbus_tray::MenuItemPropertyNamesList");
    qRegisterMetaType<MenuEvents>("dbus_tray::MenuEvents");
}

QDBusArgument &operator<<(QDBusArgument &argument, const IconPixmap &pixmap)
{
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.argb;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, IconPixmap &pixmap)
{
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.argb;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const ToolTip &tip)
{
    argument.beginStructure();
    argument << tip.iconName << tip.images << tip.title << tip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, ToolTip &tip)
{
    argument.beginStructure();
    argument >> tip.iconName >> tip.images >> tip.title >> tip.text;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const MenuLayout &layout)
{
    argument.beginStructure();
    argument << layout.id << layout.properties;
    // The element type is named up front, so that an entry without children still writes a valid
    // empty array of variants.
    argument.beginArray(qMetaTypeId<QDBusVariant>());
    // A D-Bus signature cannot contain itself, hence the variant around each child. Marshalling it
    // enters this operator again, down to the leaves.
    for (const MenuLayout &child : layout.children)
        argument << QDBusVariant(QVariant::fromValue(child));
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, MenuLayout &layout)
{
    argument.beginStructure();
    argument >> layout.id >> layout.properties;
    // The target may already hold children, and the loop below only appends.
    layout.children.clear();
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        MenuLayout entry;
        // Qt D-Bus hands over a structure inside a variant still undecoded, as a QDBusArgument;
        // reading it here recurses into the child's own children.
        child.variant().value<QDBusArgument>() >> entry;
        layout.children.append(entry);
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const MenuItemProperties &item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, MenuItemProperties &item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const MenuItemPropertyNames &item)
{
    argument.beginStructure();
    argument << item.id << item.names;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, MenuItemPropertyNames &item)
{
    argument.beginStructure();
    argument >> item.id >> item.names;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const MenuEvent &event)
{
    argument.beginStructure();
    // The data is a QDBusVariant, which is what makes it a variant on the wire whatever it holds.
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, MenuEvent &event)
{
    argument.beginStructure();
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}

} // namespace dbus_tray
