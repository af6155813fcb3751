/*
 * Serves a QMenu over D-Bus as a com.canonical.dbusmenu tree, so that a panel can draw the menu
 * and send clicks back. The adaptor takes the calls and passes them to the export, which numbers
 * actions as it first meets them and builds replies from their current state. Numbering happens
 * while a layout is built, so a host has to read a layout, or the properties of all entries,
 * before it can name one. An event filter on the menus turns changes to their actions into one
 * delayed signal with a new revision.
 */
#include "platform/posix/dbus/DBusMenuExport.h"

#include <QAction>
#include <QActionEvent>
#include <QActionGroup>
#include <QBuffer>
#include <QDBusAbstractAdaptor>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace dbus_tray {

namespace {

// Qt marks the mnemonic with "&" ("&&" for the character itself), dbusmenu with "_".
QString dbusMenuLabel(const QString &text)
{
    QString label;
    // For example, "&Copy a_b && c" becomes "_Copy a__b & c": the single "&" marks the mnemonic,
    // the literal "_" is doubled, and the pair is consumed in one step by the extra ++i.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'_')
            label += u"__"_s;
        else if (c == u'&' && i + 1 < text.size() && text.at(i + 1) == u'&')
            label += text.at(++i);
        else if (c == u'&')
            label += u'_';
        else
            label += c;
    }
    return label;
}

QByteArray png(const QIcon &icon)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The ratio of 1.0 keeps the image within 16 by 16 real pixels on a scaled screen too.
    icon.pixmap(QSize(16, 16), 1.0).save(&buffer, "PNG");
    return bytes;
}

// Only what differs from the protocol's defaults (a visible, enabled, standard entry).
QVariantMap propertiesOf(const QAction *action)
{
    QVariantMap properties;
    if (!action->isVisible())
        properties.insert(u"visible"_s, false);
    // Visibility is set before this early return, so a hidden separator stays hidden; the
    // properties below have no meaning for a separator.
    if (action->isSeparator()) {
        properties.insert(u"type"_s, u"separator"_s);
        return properties;
    }
    properties.insert(u"label"_s, dbusMenuLabel(action->text()));
    if (!action->isEnabled())
        properties.insert(u"enabled"_s, false);
    if (!action->icon().isNull() && action->isIconVisibleInMenu())
        properties.insert(u"icon-data"_s, png(action->icon()));
    if (action->isCheckable()) {
        const bool radio = action->actionGroup() && action->actionGroup()->isExclusive();
        properties.insert(u"toggle-type"_s, radio ? u"radio"_s : u"checkmark"_s);
        properties.insert(u"toggle-state"_s, action->isChecked() ? 1 : 0);
    }
    if (action->menu())
        properties.insert(u"children-display"_s, u"submenu"_s);
    return properties;
}

QVariantMap only(const QVariantMap &properties, const QStringList &names)
{
    // An empty list of names asks for all properties. A name the entry lacks is left out of the
    // result, which tells the host to assume the default.
    if (names.isEmpty())
        return properties;
    QVariantMap chosen;
    for (const QString &name : names) {
        if (properties.contains(name))
            chosen.insert(name, properties.value(name));
    }
    return chosen;
}

// com.canonical.dbusmenu, version 3, on the export's object.
class DBusMenuAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)
public:
    explicit DBusMenuAdaptor(DBusMenuExport *menu) : QDBusAbstractAdaptor(menu), menu_(menu)
    {
        connect(menu, &DBusMenuExport::layoutUpdated, this, &DBusMenuAdaptor::LayoutUpdated);
    }
    uint version() const { return 3; }
    QString textDirection() const { return u"ltr"_s; }
    QString status() const { return u"normal"_s; }
    QStringList iconThemePath() const { return {}; }

public slots:
    uint GetLayout(int parentId, int recursionDepth, const QStringList &propertyNames,
        dbus_tray::MenuLayout &layout)
    {
        // A change still waiting in entriesChanged() is already in this layout but not yet in the
        // revision; the signal that follows carries a higher number and makes the host read again.
        layout = menu_->layout(parentId, recursionDepth, propertyNames);
        return menu_->revision();
    }
    dbus_tray::MenuItemPropertiesList GetGroupProperties(
        const QList<int> &ids, const QStringList &propertyNames)
    {
        return menu_->properties(ids, propertyNames);
    }
    QDBusVariant GetProperty(int id, const QString &name)
    {
        // A property left out has the protocol's default value; one of no meaning, an empty text.
        static const QVariantMap defaults { { u"type"_s, u"standard"_s }, { u"visible"_s, true },
            { u"enabled"_s, true }, { u"toggle-state"_s, -1 } };
        const MenuItemPropertiesList found = menu_->properties({ id }, { name });
        const QVariant value = found.isEmpty() ? QVariant() : found.first().properties.value(name);
        // An enabled entry has no "enabled" in its map, so asking for it finds nothing here and
        // answers true from the defaults.
        return QDBusVariant(value.isValid() ? value : defaults.value(name, QString()));
    }
    void Event(int id, const QString &eventId, const QDBusVariant &, uint)
    {
        menu_->handleEvent(id, eventId);
    }
    QList<int> EventGroup(const dbus_tray::MenuEvents &events)
    {
        // Known ids are still handled when others in the same group are not; only the unknown ones
        // go back to the host.
        QList<int> unknown;
        for (const MenuEvent &event : events) {
            if (!menu_->handleEvent(event.id, event.eventId))
                unknown.append(event.id);
        }
        return unknown;
    }
    // The entries are the same whenever the menu opens: nothing to read again.
    bool AboutToShow(int) { return false; }
    QList<int> AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors)
    {
        for (int id : ids) {
            if (!menu_->hasEntry(id))
                idErrors.append(id);
        }
        return {};
    }

signals:
    void ItemsPropertiesUpdated(const dbus_tray::MenuItemPropertiesList &updatedProps,
        const dbus_tray::MenuItemPropertyNamesList &removedProps);
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

private:
    DBusMenuExport *menu_;
};

} // namespace

DBusMenuExport::DBusMenuExport(QMenu *menu, QObject *parent) : QObject(parent), menu_(menu)
{
    // Owned by the export as its child, which is also where QtDBus looks for adaptors.
    new DBusMenuAdaptor(this);
    if (menu)
        watch(menu);
}

MenuLayout DBusMenuExport::layout(int parentId, int depth, const QStringList &names)
{
    // Id 0 is the root, which stands for the menu itself and has no action.
    if (parentId == 0)
        return entry(0, menu_, depth, names);
    QAction *action = actionOf(parentId);
    return entry(parentId, action ? action->menu() : nullptr, depth, names);
}

MenuLayout DBusMenuExport::entry(int id, QMenu *submenu, int depth, const QStringList &names)
{
    MenuLayout layout;
    layout.id = id;
    if (id == 0)
        layout.properties = only({ { u"children-display"_s, u"submenu"_s } }, names);
    else if (QAction *action = actionOf(id))
        layout.properties = only(propertiesOf(action), names);
    // Depth 1 gives the children without their own children, as they are built with depth 0. A
    // depth of -1 only moves further from 0, so the whole tree is built.
    if (!submenu || depth == 0)
        return layout;
    for (QAction *child : submenu->actions())
        layout.children.append(entry(idOf(child), child->menu(), depth - 1, names));
    return layout;
}

MenuItemPropertiesList DBusMenuExport::properties(const QList<int> &ids, const QStringList &names)
{
    // No entries named: all of them, which a host reads after the layout.
    QList<int> wanted = ids;
    if (wanted.isEmpty()) {
        // Called only for its side effect: it numbers every entry of the tree, so that the keys
        // below are complete even if the host has read no layout yet.
        layout(0, -1, {});
        wanted = actions_.keys();
    }
    MenuItemPropertiesList list;
    for (int id : wanted) {
        if (id == 0)
            list.append({ 0, only({ { u"children-display"_s, u"submenu"_s } }, names) });
        else if (QAction *action = actionOf(id))
            list.append({ id, only(propertiesOf(action), names) });
    }
    return list;
}

bool DBusMenuExport::hasEntry(int id) const
{
    return id == 0 || actionOf(id);
}

bool DBusMenuExport::handleEvent(int id, const QString &eventId)
{
    // The result says whether the id is known, not whether anything ran: events other than a click
    // are accepted and ignored.
    if (!hasEntry(id))
        return false;
    QAction *action = actionOf(id);
    // Checked again here because the host may show an older state of the entry. The action is also
    // the timer's context, so nothing is triggered if it is destroyed first.
    if (eventId == u"clicked" && action && !action->menu() && action->isEnabled()) {
        // After the answer: the host's call waits for it, and the command may open a window
        // that runs its own loop.
        QTimer::singleShot(0, action, &QAction::trigger);
    }
    return true;
}

int DBusMenuExport::idOf(QAction *action)
{
    // An action keeps its id for life, so ids a host remembers stay good across layouts.
    const auto known = ids_.constFind(action);
    if (known != ids_.constEnd())
        return *known;
    const int id = nextId_++;
    ids_.insert(action, id);
    actions_.insert(id, action);
    // Both maps must forget a destroyed action: actionOf() would return a dangling pointer, and a
    // new action at the same address would inherit the old id.
    connect(action, &QObject::destroyed, this, [this, action, id] {
        ids_.remove(action);
        actions_.remove(id);
    });
    if (action->menu())
        watch(action->menu());
    return id;
}

QAction *DBusMenuExport::actionOf(int id) const
{
    return actions_.value(id);
}

void DBusMenuExport::watch(QMenu *menu)
{
    menu->removeEventFilter(this); // once per menu, however often it is met
    menu->installEventFilter(this);
}

bool DBusMenuExport::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ActionAdded:
    case QEvent::ActionRemoved:
    case QEvent::ActionChanged:
        entriesChanged();
        break;
    default:
        break;
    }
    // Returning true would keep the event from the menu itself.
    return false;
}

void DBusMenuExport::entriesChanged()
{
    // Many changes at once (a menu being filled) make one update.
    if (updatePending_)
        return;
    updatePending_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the signal, so that a change made while it is delivered schedules another
        // update.
        updatePending_ = false;
        ++revision_;
        // Parent 0 declares the whole tree changed, whichever submenu the change was in.
        emit layoutUpdated(revision_, 0);
    });
}

} // namespace dbus_tray

#include "DBusMenuExport.moc"
