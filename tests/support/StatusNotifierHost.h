// A desktop whose notification area speaks StatusNotifierItem over D-Bus, as KDE Plasma's panel
// and GNOME's AppIndicator extension do: a private session bus, and on it a stand-in for the
// panel's watcher and host that records the items and acts on them as the panel would.
#pragma once

#include "TestSupport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace test_support {

class StatusNotifierHost : public QObject {
    Q_OBJECT
public:
    StatusNotifierHost();
    ~StatusNotifierHost() override;

    // Starts the bus and, unless the panel is to come later (`come`), puts the watcher and host
    // on it.
    enum class Panel { Now, Later };
    // `busPolicy`: as SessionBus::start takes it.
    bool start(Panel panel = Panel::Now, const QByteArray &busPolicy = {});
    // For DBUS_SESSION_BUS_ADDRESS.
    QString busAddress() const { return bus_.address(); }

    // The panel going away and coming back: the watcher leaves the bus, forgetting its items,
    // and returns.
    void leave();
    void come();

    // The items registered since the watcher last came, as they named themselves.
    QStringList items() const { return items_; }

    // Properties and methods of the first item (org.kde.StatusNotifierItem).
    QVariant itemProperty(const char *name) const;
    bool callItem(const QString &method, const QVariantList &arguments = { 0, 0 }) const;

    // A method of the item's menu (com.canonical.dbusmenu, or another interface of its object),
    // as a panel calls it; the reply.
    QDBusMessage callMenu(const QString &method, const QVariantList &arguments,
        const QString &interface = QStringLiteral("com.canonical.dbusmenu")) const;

    // The item's menu as com.canonical.dbusmenu exports it.
    struct MenuEntry {
        int id = 0;
        QVariantMap properties;
        QList<MenuEntry> children;
        QString label() const { return properties.value(QStringLiteral("label")).toString(); }
    };
    bool readMenu(MenuEntry *root) const;
    // Sends the "clicked" event of an entry, as a host that drew the menu does when it is chosen.
    bool clickMenuEntry(int id) const;

    // Appends to `items_`; called by the watcher's adaptor.
    void registerItem(const QString &service, const QString &sender);

private:
    QString itemService() const;
    QString itemPath() const;

    SessionBus bus_;
    std::unique_ptr<QDBusConnection> connection_;
    QObject *watcher_ = nullptr;
    QStringList items_;
    QStringList senders_;
};

} // namespace test_support
