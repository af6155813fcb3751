#include "components/Accessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QFocusFrame>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QWidget>

#include <algorithm>

namespace accessibility {

namespace {

constexpr char kRoleProperty[] = "zandrelAccessibleRole";
constexpr char kHiddenProperty[] = "zandrelAccessibleHidden";

bool hiddenFromTree(const QWidget *widget)
{
    return widget->property(kHiddenProperty).toBool();
}

// The children a screen reader sees: Qt's choice, less those hidden from the tree, and none of
// a window hidden from it (a top-level one is still listed among the application's windows).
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
    return shown;
}

// QAccessibleWidget is Qt's action interface too.
class ClientAccessible : public QAccessibleWidget {
public:
    ClientAccessible(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) { }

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
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        if (!button())
            return QAccessibleWidget::actionNames();
        QStringList names { pressAction() };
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

QAccessibleInterface *clientInterface(const QString &, QObject *object)
{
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
    QAccessible::installFactory(clientInterface);
}

void setRole(QWidget *widget, QAccessible::Role role)
{
    widget->setProperty(kRoleProperty, int(role));
}

void hideFromTree(QWidget *widget)
{
    widget->setProperty(kHiddenProperty, true);
}

} // namespace accessibility
