#include "platform/posix/dbus/StatusNotifierItem.h"

#include "platform/ClientLog.h"
#include "platform/posix/dbus/DBusMenuExport.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace dbus_tray {

namespace {

const QString kWatcher = u"org.kde.StatusNotifierWatcher"_s;
const QString kWatcherPath = u"/StatusNotifierWatcher"_s;
const QString kItemPath = u"/StatusNotifierItem"_s;
const QString kMenuPath = u"/MenuBar"_s;
// A watcher that does not answer in this time is taken for one without a panel.
constexpr int kWatcherTimeoutMs = 5000;

// org.kde.StatusNotifierItem on the item's object.
class StatusNotifierItemAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ empty)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(dbus_tray::IconPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ empty)
    Q_PROPERTY(dbus_tray::IconPixmaps OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ empty)
    Q_PROPERTY(dbus_tray::IconPixmaps AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ empty)
    Q_PROPERTY(dbus_tray::ToolTip ToolTip READ toolTip)
    // A click shows the window; the menu is for the other button.
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
public:
    explicit StatusNotifierItemAdaptor(StatusNotifierItem *item)
        : QDBusAbstractAdaptor(item), item_(item)
    {
    }
    QString category() const { return u"ApplicationStatus"_s; }
    QString id() const { return item_->id(); }
    QString title() const { return item_->title(); }
    QString status() const { return u"Active"_s; }
    int windowId() const { return 0; }
    QString empty() const { return {}; }
    QString iconName() const { return item_->iconName(); }
    IconPixmaps iconPixmap() const { return item_->iconPixmaps(); }
    IconPixmaps noPixmaps() const { return {}; }
    ToolTip toolTip() const { return item_->toolTip(); }
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const { return QDBusObjectPath(kMenuPath); }

public slots:
    void Activate(int, int) { item_->activate(); }
    void SecondaryActivate(int, int) { item_->dropActivationToken(); }
    // Opened at the pointer, where the panel was clicked.
    void ContextMenu(int, int) { item_->contextMenu(); }
    void Scroll(int, const QString &) { item_->dropActivationToken(); }
    // Sent by KDE and GNOME before Activate, so that the window may take the focus.
    void ProvideXdgActivationToken(const QString &token) { item_->provideActivationToken(token); }

signals:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString &status);

private:
    // Also the adaptor's parent, so it outlives the adaptor and needs no guard.
    StatusNotifierItem *item_;
};

// The adaptor type is private to this file, so the item keeps no pointer to it and looks it up
// among its direct children. The constructor makes it before anything else can ask, so the setters
// use the result without a null check.
StatusNotifierItemAdaptor *adaptorOf(StatusNotifierItem *item)
{
    return item->findChild<StatusNotifierItemAdaptor *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

// The process id keeps the names of two running copies apart: process 4242 takes
// org.kde.StatusNotifierItem-4242-1.
StatusNotifierItem::StatusNotifierItem(QObject *parent)
    : QObject(parent),
      bus_(QDBusConnection::sessionBus()),
      serviceName_(u"org.kde.StatusNotifierItem-%1-1"_s.arg(QCoreApplication::applicationPid()))
{
    registerTypes();
    // Made before the bus is checked: the setters emit through the adaptor even where there is no
    // session bus.
    new StatusNotifierItemAdaptor(this);
    if (!bus_.isConnected())
        return;
    // Lasts as long as the item, shown or not. An owner change covers the watcher's arrival, its
    // exit and its replacement by another process.
    auto *watcherWatch
        = new QDBusServiceWatcher(kWatcher, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcherWatch, &QDBusServiceWatcher::serviceOwnerChanged, this,
        &StatusNotifierItem::watcherOwnerChanged);
    // A panel that starts while the watcher runs (Plasma's watcher lives in kded).
    for (const char *signal : { "StatusNotifierHostRegistered", "StatusNotifierHostUnregistered" })
        bus_.connect(kWatcher, kWatcherPath, kWatcher, QString::fromLatin1(signal), this,
            SLOT(hostsChanged()));
}

StatusNotifierItem::~StatusNotifierItem()
{
    // Its objects leave the bus with it.
    if (offered_)
        bus_.unregisterService(serviceName_);
}

QString StatusNotifierItem::id() const
{
    const QString desktopFile = QGuiApplication::desktopFileName();
    return desktopFile.isEmpty() ? QCoreApplication::applicationName() : desktopFile;
}

ToolTip StatusNotifierItem::toolTip() const
{
    // The panel shows the item's own icon beside the tip: no images of its own.
    return { QString(), {}, toolTip_, QString() };
}

void StatusNotifierItem::setIcon(const QIcon &icon, const QString &themeName)
{
    pixmaps_ = dbus_tray::iconPixmaps(icon);
    // The installed icon, which the panel draws at its own size and in its own theme.
    iconName_ = QIcon::hasThemeIcon(themeName) ? themeName : QString();
    emit adaptorOf(this)->NewIcon();
}

void StatusNotifierItem::setTitle(const QString &title)
{
    title_ = title;
    emit adaptorOf(this)->NewTitle();
}

void StatusNotifierItem::setToolTip(const QString &tip)
{
    toolTip_ = tip;
    emit adaptorOf(this)->NewToolTip();
}

// The menu's object is registered only while offer() goes from not offered to offered, so a
// visible item is taken off the bus and offered again to export the new menu. Standing passes
// through NoWatcher on the way. The old export is deleted here; the QMenu is not.
void StatusNotifierItem::setMenu(QMenu *menu)
{
    const bool wasOffered = offered_;
    withdraw();
    delete menuExport_;
    menuExport_ = new DBusMenuExport(menu, this);
    if (wasOffered)
        offer();
}

void StatusNotifierItem::setShown(bool shown)
{
    if (shown == shown_)
        return;
    // Set before offer(), which returns at once while shown_ is false.
    shown_ = shown;
    if (shown)
        offer();
    else
        withdraw();
}

void StatusNotifierItem::activate()
{
    // Taken now, not when the signal goes: a token the panel provides meanwhile is for its next
    // call. The signal goes after the answer: the panel's call waits for it.
    QTimer::singleShot(
        0, this, [this, token = std::exchange(activationToken_, {})] { emit activated(token); });
}

void StatusNotifierItem::contextMenu()
{
    activationToken_.clear(); // it was given for a click, not for the menu
    // The menu runs its own loop until it closes: the panel's call must not wait on it.
    QTimer::singleShot(0, this, [this] { emit menuRequested(); });
}

void StatusNotifierItem::offer()
{
    if (!shown_ || !bus_.isConnected())
        return;
    if (!offered_) {
        bus_.registerObject(kItemPath, this, QDBusConnection::ExportAdaptors);
        if (menuExport_)
            bus_.registerObject(kMenuPath, menuExport_, QDBusConnection::ExportAdaptors);
        if (!bus_.registerService(serviceName_)) {
            // No panel could reach it: the icon is not held, whatever the watcher says.
            qCWarning(trayLog) << "The tray icon could not take its name on the session bus:"
                               << bus_.lastError().message();
            bus_.unregisterObject(kMenuPath);
            bus_.unregisterObject(kItemPath);
            setStanding(Standing::NoAnswer);
            return;
        }
        offered_ = true;
    }
    if (!bus_.interface()->isServiceRegistered(kWatcher)) {
        setStanding(Standing::NoWatcher); // no panel yet: the watcher's arrival brings us back
        return;
    }
    // Asked first, so that the answer is in by the time the panel shows the icon.
    askWhetherHeld();
    QDBusMessage call = QDBusMessage::createMethodCall(
        kWatcher, kWatcherPath, kWatcher, u"RegisterStatusNotifierItem"_s);
    call << serviceName_;
    whenAnswered(call, [this](const QDBusMessage &reply) {
        if (reply.type() == QDBusMessage::ErrorMessage) {
            qCWarning(trayLog) << "The panel's watcher did not take the tray icon:"
                               << reply.errorMessage();
            setStanding(Standing::NoAnswer);
        }
    });
}

void StatusNotifierItem::withdraw()
{
    if (offered_) {
        // The watcher drops an item whose name leaves the bus.
        bus_.unregisterService(serviceName_);
        bus_.unregisterObject(kMenuPath);
        bus_.unregisterObject(kItemPath);
        offered_ = false;
    }
    setStanding(Standing::NoWatcher);
}

void StatusNotifierItem::watcherOwnerChanged(
    const QString &, const QString &, const QString &newOwner)
{
    // offered_ stays true, so the objects and the name remain on the bus for the next watcher.
    if (newOwner.isEmpty())
        setStanding(Standing::NoWatcher);
    else
        offer();
}

void StatusNotifierItem::hostsChanged()
{
    if (offered_)
        askWhetherHeld();
}

// Reads the watcher's property through the standard Properties interface. Standing is Asking until
// the reply, so isHeld() turns false for a moment even if a panel held the item before.
void StatusNotifierItem::askWhetherHeld()
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        kWatcher, kWatcherPath, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    get << kWatcher << u"IsStatusNotifierHostRegistered"_s;
    setStanding(Standing::Asking);
    whenAnswered(get, [this](const QDBusMessage &reply) {
        if (!offered_)
            return; // withdrawn meanwhile
        // A timeout arrives as an error message and ends here too. A good reply holds one variant
        // around the value, hence the two steps of unwrapping: a variant holding true gives Held,
        // false gives NoHost.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            setStanding(Standing::NoAnswer);
        else if (reply.arguments().first().value<QDBusVariant>().variant().toBool())
            setStanding(Standing::Held);
        else
            setStanding(Standing::NoHost);
    });
}

// Returns at once and runs `answered` later, exactly once, with a reply or an error. The pending
// watcher is a child of the item, so if the item goes first the callback, which captures it, never
// runs.
void StatusNotifierItem::whenAnswered(
    const QDBusMessage &call, const std::function<void(const QDBusMessage &)> &answered)
{
    auto *watch = new QDBusPendingCallWatcher(bus_.asyncCall(call, kWatcherTimeoutMs), this);
    connect(watch, &QDBusPendingCallWatcher::finished, this, [watch, answered] {
        answered(watch->reply());
        watch->deleteLater();
    });
}

void StatusNotifierItem::setStanding(Standing standing)
{
    if (standing == standing_)
        return;
    qCDebug(trayLog) << "the panel's item:" << standing;
    standing_ = standing;
    emit standingChanged();
}

} // namespace dbus_tray

#include "StatusNotifierItem.moc"
