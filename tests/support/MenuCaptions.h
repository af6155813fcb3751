// The client's menus as a user sees them, item by item in order ("-" a separator), and the keys
// that choose an item of one open on the screen, whoever draws it (Qt on X11 or Wayland, a
// panel from the exported menu). One table: the in-process check of the menus compares the
// real ones with it, so a change of the menus changes every test's keys with it.
#pragma once

#include <QStringList>

namespace test_support::menus {

inline const QStringList kMore { QStringLiteral("刷新"), QStringLiteral("置于最前"),
    QStringLiteral("反馈信息"), QStringLiteral("访问官方网站"), QStringLiteral("-"),
    QStringLiteral("关于我们"), QStringLiteral("-"), QStringLiteral("退出") };
inline const QStringList kTray { QStringLiteral("关于我们"), QStringLiteral("访问官方网站"),
    QStringLiteral("相关网站"), QStringLiteral("-"), QStringLiteral("打开主面板"),
    QStringLiteral("-"), QStringLiteral("退出") };
inline const QStringList kRelatedSites { QStringLiteral("Mirvoss"), QStringLiteral("Zandrel"),
    QStringLiteral("Tolquin") };

// How the menu opened: with no item selected (by the mouse), or on its first item (from the
// keyboard).
enum class Opened { NothingSelected, OnFirstItem };

// The Down presses from the open menu to `label` (the keys skip separators); -1 when the menu
// has no such item.
inline int downsTo(
    const QStringList &menu, const QString &label, Opened opened = Opened::NothingSelected)
{
    int position = 0;
    for (const QString &item : menu) {
        if (item == label)
            return opened == Opened::OnFirstItem ? position : position + 1;
        if (item != QStringLiteral("-"))
            ++position;
    }
    return -1;
}

// Those presses, as xdotool names the key.
inline QStringList downKeysTo(
    const QStringList &menu, const QString &label, Opened opened = Opened::NothingSelected)
{
    return QStringList(qMax(0, downsTo(menu, label, opened)), QStringLiteral("Down"));
}

// xdotool's arguments that press the Downs to `label` and then `last` (Return chooses it, Right
// opens its submenu); empty when the menu has no such item.
inline QStringList keysTo(const QStringList &menu, const QString &label,
    Opened opened = Opened::NothingSelected, const QString &last = QStringLiteral("Return"))
{
    if (downsTo(menu, label, opened) < 0)
        return {};
    return QStringList { QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60") }
        + downKeysTo(menu, label, opened)
        << last;
}

} // namespace test_support::menus
