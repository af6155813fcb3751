// A menu of ours exported as com.canonical.dbusmenu, for panels that draw a tray icon's menu
// themselves. The panel reads the entries and sends back the one the user chose.
#pragma once

#include "platform/posix/dbus/TrayProtocolTypes.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;

namespace dbus_tray {

class DBusMenuExport : public QObject {
    Q_OBJECT
public:
    // Serves `menu`, as it is at each request, from this object once it is on the bus.
    explicit DBusMenuExport(QMenu *menu, QObject *parent = nullptr);

    uint revision() const { return revision_; }
    // The entry `parentId` (0: the menu itself) and its children, `depth` levels down (-1: all),
    // with the properties named (none named: all).
    MenuLayout layout(int parentId, int depth, const QStringList &names);
    MenuItemPropertiesList properties(const QList<int> &ids, const QStringList &names);
    // A host's event for an entry. False for an entry that does not exist.
    bool handleEvent(int id, const QString &eventId);
    bool hasEntry(int id) const;

signals:
    // The entries changed: hosts read the layout again.
    void layoutUpdated(uint revision, int parentId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int idOf(QAction *action);
    QAction *actionOf(int id) const;
    MenuLayout entry(int id, QMenu *submenu, int depth, const QStringList &names);
    void watch(QMenu *menu);
    void entriesChanged();

    QPointer<QMenu> menu_;
    QHash<QAction *, int> ids_;
    QHash<int, QPointer<QAction>> actions_;
    int nextId_ = 1;
    uint revision_ = 1;
    bool updatePending_ = false;
};

} // namespace dbus_tray
