/*
 * Passes the icon's settings on to the platform's notification-area icon and turns that icon's
 * activations and menu requests into this class's signals.
 */
#include "components/TTrayIcon.h"

#include "platform/NotificationArea.h"

#include <QIcon>

TTrayIcon::TTrayIcon(QObject *parent) : QObject(parent), icon_(notification_area::createIcon(this))
{
    connect(icon_, &notification_area::Icon::activated, this, [this](const QString &token) {
        // An empty token is passed on as nullopt, so a handler need not test for an empty string.
        emit Click(token.isEmpty() ? std::nullopt : std::optional(token));
    });
    connect(icon_, &notification_area::Icon::menuRequested, this, &TTrayIcon::MenuRequest);
}

TTrayIcon::~TTrayIcon() = default;

void TTrayIcon::setIcon(const QIcon &icon)
{
    icon_->setImage(icon);
}

void TTrayIcon::setTitle(const QString &title)
{
    icon_->setTitle(title);
}

void TTrayIcon::setVisible(bool visible)
{
    icon_->setVisible(visible);
}

bool TTrayIcon::isVisible() const
{
    return icon_->isVisible();
}

void TTrayIcon::setHint(const QString &hint)
{
    // A 200-character hint keeps its first 127, here and on the icon alike.
    hint_ = hint.left(127);
    icon_->setToolTip(hint_);
}

void TTrayIcon::setPopupMenu(QMenu *menu)
{
    icon_->setMenu(menu);
}

bool TTrayIcon::isInNotificationArea() const
{
    return icon_->isInNotificationArea();
}
