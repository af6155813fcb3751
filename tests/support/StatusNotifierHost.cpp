/*
 * Plays the panel's side of the StatusNotifier protocol on a bus it starts itself, so that a tray
 * item can register and then be queried and clicked. start() opens the connection that the other
 * methods use, and come() and leave() make the watcher appear and vanish on it. Registrations
 * arrive through the adaptor into items_ and senders_, and the first one decides which service and
 * path the item and menu calls go to. Those calls block until a reply, an error or a timeout.
 */
#include "StatusNotifierHost.h"

#include "TestSupport.h"

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDateTime>

using namespace Qt::StringLiterals;

namespace test_support {

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString kMenuInterface = QStringLiteral("com.canonical.dbusmenu");

// The watcher's interface as a panel offers it. Qt reads the host property only when the
// introspection data declares it, which the adaptor's properties give.
class WatcherAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    // Being a child of the watcher object is what exports this adaptor when that object is
    // registered, and it is deleted along with it.
    WatcherAdaptor(QObject *watcher, StatusNotifierHost *host)
        : QDBusAbstractAdaptor(watcher), host_(host)
    {
    }
    QStringList registeredItems() const { return host_->items(); }
    // True without waiting for RegisterStatusNotifierHost, as this object stands for the host as
    // well.
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public slots:
    void RegisterStatusNotifierItem(const QString &service, const QDBusMessage &message)
    {
        // Qt fills in the message parameter itself, so callers pass only the service;
        // message.service() is the caller's own bus name, needed when the service is just a path.
        host_->registerItem(service, message.service());
        emit StatusNotifierItemRegistered(service);
    }
    void RegisterStatusNotifierHost(const QString &) { }

signals:
    void StatusNotifierItemRegistered(const QString &service);
    void StatusNotifierItemUnregistered(const QString &service);
    void StatusNotifierHostRegistered();

private:
    StatusNotifierHost *host_;
};

// One entry of a dbusmenu layout, (ia{sv}av), with its children.
StatusNotifierHost::MenuEntry readEntry(const QDBusArgument &argument)
{
    // Fields must be read in the order of the signature. Each child comes wrapped in a variant
    // whose content is a still unread structure, so it is unwrapped and read by recursion; an
    // entry with an empty array ends it.
    StatusNotifierHost::MenuEntry entry;
    argument.beginStructure();
    argument >> entry.id >> entry.properties;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        entry.children.append(readEntry(child.variant().value<QDBusArgument>()));
    }
    argument.endArray();
    argument.endStructure();
    return entry;
}

} // namespace

StatusNotifierHost::StatusNotifierHost() = default;

StatusNotifierHost::~StatusNotifierHost()
{
    // Null when the bus failed to start, as start() then returns before connecting.
    if (connection_)
        QDBusConnection::disconnectFromBus(connection_->name());
}

bool StatusNotifierHost::start(Panel panel, const QByteArray &busPolicy)
{
    if (!bus_.start(busPolicy))
        return false;
    // connectToBus hands back an existing connection when the name is already in use, so the time
    // in milliseconds keeps hosts started one after another apart.
    const QString name
        = u"status-notifier-host-"_s + QString::number(QDateTime::currentMSecsSinceEpoch());
    connection_
        = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(bus_.address(), name));
    if (!connection_->isConnected())
        return false;
    // No watcher is on the bus yet; the caller brings it with come().
    if (panel == Panel::Later)
        return true;
    come();
    return watcher_ != nullptr;
}

void StatusNotifierHost::come()
{
    items_.clear();
    senders_.clear();
    watcher_ = new QObject(this);
    new WatcherAdaptor(watcher_, this);
    // The object goes up before the name, so a client that reacts to the name finds the watcher
    // already answering. If either step fails, watcher_ is null again, which start() reports as
    // failure.
    if (!connection_->registerObject(kWatcherPath, watcher_)
        || !connection_->registerService(kWatcherService)) {
        delete watcher_;
        watcher_ = nullptr;
    }
}

void StatusNotifierHost::leave()
{
    // The name goes first, the reverse of come(). Registrations are forgotten too, so items must
    // register again after the next come().
    connection_->unregisterService(kWatcherService);
    connection_->unregisterObject(kWatcherPath);
    delete watcher_;
    watcher_ = nullptr;
    items_.clear();
    senders_.clear();
}

void StatusNotifierHost::registerItem(const QString &service, const QString &sender)
{
    // The two lists run in parallel: the same index is the same registration.
    items_.append(service);
    senders_.append(sender);
}

// An item names itself by its bus name, or by an object path on the connection it called from.
QString StatusNotifierHost::itemService() const
{
    if (items_.isEmpty())
        return {};
    // "/a/b" registered by ":1.7" gives ":1.7" here and "/a/b" from itemPath(); "org.example.Item"
    // gives itself and the default path.
    return items_.first().startsWith(u'/') ? senders_.first() : items_.first();
}

QString StatusNotifierHost::itemPath() const
{
    if (!items_.isEmpty() && items_.first().startsWith(u'/'))
        return items_.first();
    return QStringLiteral("/StatusNotifierItem");
}

QVariant StatusNotifierHost::itemProperty(const char *name) const
{
    if (items_.isEmpty())
        return {};
    QDBusMessage get = QDBusMessage::createMethodCall(itemService(), itemPath(),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kItemInterface << QString::fromLatin1(name);
    const QDBusMessage reply = connection_->call(get);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // Get returns its value inside a D-Bus variant, which is unwrapped here; each failure above
    // gives an invalid QVariant instead.
    return reply.arguments().first().value<QDBusVariant>().variant();
}

bool StatusNotifierHost::callItem(const QString &method, const QVariantList &arguments) const
{
    if (items_.isEmpty())
        return false;
    QDBusMessage call
        = QDBusMessage::createMethodCall(itemService(), itemPath(), kItemInterface, method);
    call.setArguments(arguments);
    // An error reply or a timeout counts as false.
    return connection_->call(call).type() == QDBusMessage::ReplyMessage;
}

bool StatusNotifierHost::readMenu(MenuEntry *root) const
{
    const QVariant menuPath = itemProperty("Menu");
    if (!menuPath.canConvert<QDBusObjectPath>())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(itemService(),
        menuPath.value<QDBusObjectPath>().path(), kMenuInterface, QStringLiteral("GetLayout"));
    // Entry 0 is the root, depth -1 asks for all levels, and an empty list of names asks for all
    // properties.
    get << 0 << -1 << QStringList();
    const QDBusMessage reply = connection_->call(get);
    // The reply holds a revision number and then the layout; on failure *root is left untouched.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        return false;
    *root = readEntry(reply.arguments().at(1).value<QDBusArgument>());
    return true;
}

bool StatusNotifierHost::clickMenuEntry(int id) const
{
    // The id is one that readMenu() found. The argument types must match the Event signature,
    // hence the explicit variant around the empty data and the unsigned timestamp.
    return callMenu(QStringLiteral("Event"),
               { id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(QString())),
                   uint(QDateTime::currentSecsSinceEpoch()) })
               .type()
        == QDBusMessage::ReplyMessage;
}

QDBusMessage StatusNotifierHost::callMenu(
    const QString &method, const QVariantList &arguments, const QString &interface) const
{
    // The menu's path is asked of the item on each call. Without one, the returned message is of
    // the invalid type, so a caller's check for ReplyMessage fails.
    const QVariant menuPath = itemProperty("Menu");
    if (!menuPath.canConvert<QDBusObjectPath>())
        return {};
    QDBusMessage call = QDBusMessage::createMethodCall(
        itemService(), menuPath.value<QDBusObjectPath>().path(), interface, method);
    call.setArguments(arguments);
    return connection_->call(call);
}

} // namespace test_support

#include "StatusNotifierHost.moc"
