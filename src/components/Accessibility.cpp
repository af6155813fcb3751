#include "components/Accessibility.h"
#include "components/AccessibleLineEdit.h"
#include "platform/ScreenReaderEvents.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QAction>
#include <QFocusFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace accessibility {

namespace {

constexpr char kRoleProperty[] = "zandrelAccessibleRole";
constexpr char kHiddenProperty[] = "zandrelAccessibleHidden";
constexpr char kTickToTell[] = "zandrelAccessibleTickToTell";

bool hiddenFromTree(const QWidget *widget)
{
    return widget->property(kHiddenProperty).toBool();
}

// The children a screen reader sees: Qt's choice, less those hidden from the tree, and none of
// a window hidden from it (a top-level one is still listed among the application's windows).
// They come in the order they are read on screen, top to bottom and left to right: the search
// row before the page below it. (A screen reader that looks for the focused control takes the
// first that says so, and the page's document says so whenever nothing in it has the focus.)
QList<QWidget *> shownChildren(const QWidget *widget)
{
    QList<QWidget *> shown;
    if (hiddenFromTree(widget))
        return shown;
    for (QObject *object : widget->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (child && !child->isWindow() && !qobject_cast<QMenu *>(child)
            && !qobject_cast<QFocusFrame *>(child) && !hiddenFromTree(child))
            shown.append(child);
    }
    std::stable_sort(shown.begin(), shown.end(), [](const QWidget *a, const QWidget *b) {
        const QPoint first = a->geometry().topLeft();
        const QPoint second = b->geometry().topLeft();
        return first.y() != second.y() ? first.y() < second.y() : first.x() < second.x();
    });
    return shown;
}

// QAccessibleWidget is Qt's action interface too.
class ClientAccessible : public QAccessibleWidget {
public:
    ClientAccessible(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) { }

    // The list is built anew for each call, so count, child and index agree with one another after
    // widgets are added, removed or hidden.
    int childCount() const override { return int(shownChildren(widget()).size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> children = shownChildren(widget());
        return index >= 0 && index < children.size()
            ? QAccessible::queryAccessibleInterface(children.at(index))
            : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(shownChildren(widget()).indexOf(child->object())) : -1;
    }

    QString text(QAccessible::Text kind) const override
    {
        // A label read by its caption, as Qt's own interface for labels does.
        const auto *label = qobject_cast<QLabel *>(widget());
        if (kind == QAccessible::Name && label && widget()->accessibleName().isEmpty())
            return label->text();
        // A link whose caption is its address: the address said once.
        if (kind == QAccessible::Description && role() == QAccessible::Link
            && QAccessibleWidget::text(kind) == text(QAccessible::Name))
            return {};
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        if (!button())
            return QAccessibleWidget::actionNames();
        QStringList names { pressAction() };
        // Both names lead to the same click in doAction; the second tells the reader that a menu
        // opens.
        if (role() == QAccessible::ButtonMenu)
            names << showMenuAction();
        return names;
    }
    void doAction(const QString &action) override
    {
        // Queued: the press may open a modal menu, and the screen reader's call waits for the
        // answer until this returns.
        if (button() && (action == pressAction() || action == showMenuAction()))
            QMetaObject::invokeMethod(button(), &QAbstractButton::click, Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton *button() const { return qobject_cast<QAbstractButton *>(widget()); }
};

// For an action that sits in several menus the first one found wins. Null means it is in no menu,
// and clientInterface then leaves it to Qt.
QMenu *menuHolding(QAction *action)
{
    for (QObject *holder : action->associatedObjects()) {
        if (auto *menu = qobject_cast<QMenu *>(holder))
            return menu;
    }
    return nullptr;
}

// An item of one of the client's menus. One with a tick is a check box: this Qt passes neither
// an item's checkable state nor a check menu item's role to the accessibility bus, so a screen
// reader would say its state only while it is ticked.
class MenuItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItem(QMenu *menu, QAction *action) : menu_(menu), action_(action) { }

    bool isValid() const override { return menu_ && action_; }
    QObject *object() const override { return action_; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(menu_);
    }
    QAccessibleInterface *child(int index) const override
    {
        // The submenu is an item's one possible child; Menu::parent leads back from it to the
        // item.
        return index == 0 && submenu() ? QAccessible::queryAccessibleInterface(submenu()) : nullptr;
    }
    int childCount() const override { return submenu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && submenu() && child->object() == submenu() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        QAccessibleInterface *shown = child(0);
        return shown && shown->rect().contains(x, y) ? shown : nullptr;
    }
    QRect rect() const override
    {
        // actionGeometry is relative to the menu, while screen readers want screen coordinates: an
        // item at (0, 24) in a menu whose corner is at (100, 200) is reported at (100, 224).
        return isValid() ? menu_->actionGeometry(action_).translated(menu_->mapToGlobal(QPoint()))
                         : QRect();
    }
    QAccessible::Role role() const override
    {
        if (action_ && action_->isSeparator())
            return QAccessible::Separator;
        return action_ && action_->isCheckable() ? QAccessible::CheckBox : QAccessible::MenuItem;
    }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && action_ ? action_->text() : QString();
    }
    void setText(QAccessible::Text, const QString &) override { }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        // The lines below follow both pointers, so a deleted menu or action has to leave here.
        if (!isValid())
            return state;
        state.invisible = !menu_->isVisible() || !action_->isVisible();
        state.focused = menu_->activeAction() == action_;
        state.disabled = action_->isSeparator() || !action_->isEnabled();
        state.checkable = action_->isCheckable();
        state.checked = action_->isChecked();
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast must come before the conversion to a void pointer: the action interface is the
        // second base class and has its own address within the object.
        return type == QAccessible::ActionInterface
            ? static_cast<QAccessibleActionInterface *>(this)
            : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!action_ || action_->isSeparator())
            return {};
        if (submenu())
            return { showMenuAction() };
        return { action_->isCheckable() ? toggleAction() : pressAction() };
    }
    void doAction(const QString &action) override
    {
        // The check against actionNames also stops separators, whose list is empty, and a press
        // sent to an item that offers a toggle or a submenu instead.
        if (!isValid() || !action_->isEnabled() || !actionNames().contains(action))
            return;
        if (action == showMenuAction())
            menu_->setActiveAction(action_);
        else
            action_->trigger();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QMenu *submenu() const { return action_ ? action_->menu() : nullptr; }

    // Guarded pointers, since Qt may still hold this interface when the menu or action is deleted.
    // They turn null then, and isValid reports it.
    QPointer<QMenu> menu_;
    QPointer<QAction> action_;
};

// A menu whose items are the client's own, so that each knows its place in it.
class Menu : public QAccessibleWidget {
public:
    explicit Menu(QMenu *menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) { }

    // Separators and invisible items count too, so an index here is the action's place in
    // actions(): for A, a separator and B the count is 3 and B has index 2.
    int childCount() const override { return int(menu()->actions().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QAction *> actions = menu()->actions();
        return index >= 0 && index < actions.size()
            ? QAccessible::queryAccessibleInterface(actions.at(index))
            : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(menu()->actions().indexOf(qobject_cast<QAction *>(child->object())))
                     : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        QAction *action = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
        return action && !action->isSeparator() ? QAccessible::queryAccessibleInterface(action)
                                                : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        // A submenu's parent is the item that opens it.
        QAction *opener = menu()->menuAction();
        // Searches the objects that hold the opener for the menu that lists it. The item returned
        // has this menu as its child, so walking up undoes walking down. A menu that no item opens
        // falls through to its widget's parent.
        for (QObject *holder : opener->associatedObjects()) {
            auto *outer = qobject_cast<QMenu *>(holder);
            if (outer && outer != menu() && outer->actions().contains(opener))
                return QAccessible::queryAccessibleInterface(opener);
        }
        return QAccessibleWidget::parent();
    }

private:
    QMenu *menu() const { return static_cast<QMenu *>(widget()); }
};

QAccessibleInterface *clientInterface(const QString &, QObject *object)
{
    if (auto *action = qobject_cast<QAction *>(object)) {
        QMenu *menu = menuHolding(action);
        if (!menu)
            return nullptr;
        // Qt says nothing when an item's tick changes: the item's menu has closed by then, and
        // a screen reader would not hear the new state until it opened again.
        // Told once the handling of the choice is over, which may tick and untick it on the way.
        QObject::connect(action, &QAction::toggled, action, [action] {
            if (action->property(kTickToTell).toBool())
                return;
            action->setProperty(kTickToTell, true);
            QMetaObject::invokeMethod(
                action,
                [action] {
                    action->setProperty(kTickToTell, false);
                    QAccessible::State ticked;
                    ticked.checked = true;
                    QAccessibleStateChangeEvent change(action, ticked);
                    QAccessible::updateAccessibility(&change);
                },
                Qt::QueuedConnection);
        });
        return new MenuItem(menu, action);
    }
    if (auto *menu = qobject_cast<QMenu *>(object))
        return new Menu(menu);
    if (auto *edit = qobject_cast<QLineEdit *>(object))
        return lineEditInterface(edit);
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    const QVariant role = widget->property(kRoleProperty);
    const QList<QWidget *> children
        = widget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    const bool hidesAChild = std::any_of(children.begin(), children.end(), hiddenFromTree);
    const bool hiddenWindow = widget->isWindow() && hiddenFromTree(widget);
    if (!role.isValid() && !hidesAChild && !hiddenWindow)
        return nullptr; // Qt's own
    const QAccessible::Role shownRole = role.isValid() ? QAccessible::Role(role.toInt())
        : hiddenWindow                                 ? QAccessible::Window
                                                       : QAccessible::Client;
    return new ClientAccessible(widget, shownRole);
}

} // namespace

void install()
{
    // Interfaces that Qt has already made stay as they are, which is why runClient calls this
    // before it creates the windows.
    QAccessible::installFactory(clientInterface);
}

namespace {

// The page's document: the first web document below `node`, a few levels down at most.
QAccessibleInterface *documentBelow(QAccessibleInterface *node, int levels)
{
    if (!node || levels < 0)
        return nullptr;
    if (node->role() == QAccessible::WebDocument || node->role() == QAccessible::Document)
        return node;
    for (int index = 0; index < node->childCount(); ++index) {
        if (QAccessibleInterface *document = documentBelow(node->child(index), levels - 1))
            return document;
    }
    return nullptr;
}

} // namespace

void reportPageLoaded(QWidget *view)
{
    if (!QAccessible::isActive())
        return; // no screen reader: the engine keeps no tree to report
    reportDocumentLoaded(documentBelow(QAccessible::queryAccessibleInterface(view), 3));
}

void setRole(QWidget *widget, QAccessible::Role role)
{
    widget->setProperty(kRoleProperty, int(role));
}

void hideFromTree(QWidget *widget)
{
    // Sets a mark and no more: the widget stays on screen and usable. Its parent's interface
    // leaves it out if the mark was there when that interface was made.
    widget->setProperty(kHiddenProperty, true);
}

} // namespace accessibility
