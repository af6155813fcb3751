// What the StatusNotifierItem and com.canonical.dbusmenu protocols send, in their D-Bus forms.
#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusVariant>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QIcon;

namespace dbus_tray {

// (iiay): one size of an image, ARGB32 pixels in network byte order.
struct IconPixmap {
    int width = 0;
    int height = 0;
    QByteArray argb;
};
using IconPixmaps = QList<IconPixmap>;

// Every size the icon has that panels draw, from kSmallestIconSize to kLargestIconSize (or those
// of them panels use, for a scalable icon).
inline constexpr int kSmallestIconSize = 16;
inline constexpr int kLargestIconSize = 64;
IconPixmaps iconPixmaps(const QIcon &icon);

// (sa(iiay)ss): icon name, images, title, text.
struct ToolTip {
    QString iconName;
    IconPixmaps images;
    QString title;
    QString text;
};

// (ia{sv}av): a menu entry with its properties and, each in a variant, its children.
struct MenuLayout {
    int id = 0;
    QVariantMap properties;
    QList<MenuLayout> children;
};

// (ia{sv})
struct MenuItemProperties {
    int id = 0;
    QVariantMap properties;
};
using MenuItemPropertiesList = QList<MenuItemProperties>;

// (ias)
struct MenuItemPropertyNames {
    int id = 0;
    QStringList names;
};
using MenuItemPropertyNamesList = QList<MenuItemPropertyNames>;

// (isvu): an event a host sends for an entry ("clicked", "opened", "closed", ...).
struct MenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};
using MenuEvents = QList<MenuEvent>;

// Once, before any object that uses them is put on the bus.
void registerTypes();

QDBusArgument &operator<<(QDBusArgument &argument, const IconPixmap &pixmap);
const QDBusArgument &operator>>(const QDBusArgument &argument, IconPixmap &pixmap);
QDBusArgument &operator<<(QDBusArgument &argument, const ToolTip &tip);
const QDBusArgument &operator>>(const QDBusArgument &argument, ToolTip &tip);
QDBusArgument &operator<<(QDBusArgument &argument, const MenuLayout &layout);
const QDBusArgument &operator>>(const QDBusArgument &argument, MenuLayout &layout);
QDBusArgument &operator<<(QDBusArgument &argument, const MenuItemProperties &item);
const QDBusArgument &operator>>(const QDBusArgument &argument, MenuItemProperties &item);
QDBusArgument &operator<<(QDBusArgument &argument, const MenuItemPropertyNames &item);
const QDBusArgument &operator>>(const QDBusArgument &argument, MenuItemPropertyNames &item);
QDBusArgument &operator<<(QDBusArgument &argument, const MenuEvent &event);
const QDBusArgument &operator>>(const QDBusArgument &argument, MenuEvent &event);

} // namespace dbus_tray

Q_DECLARE_METATYPE(dbus_tray::IconPixmap)
Q_DECLARE_METATYPE(dbus_tray::ToolTip)
Q_DECLARE_METATYPE(dbus_tray::MenuLayout)
Q_DECLARE_METATYPE(dbus_tray::MenuItemProperties)
Q_DECLARE_METATYPE(dbus_tray::MenuItemPropertyNames)
Q_DECLARE_METATYPE(dbus_tray::MenuEvent)
