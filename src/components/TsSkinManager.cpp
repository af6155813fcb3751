/*
 * Unpacks the chosen skin and hands it to the windows. InternalSkins and SkinName are filled in
 * first; then activate() parses the entry of that name and may install the application style. A
 * TsSkinProvider calls of() once, in its constructor, so activate() has to come before the windows
 * are built or they stay unskinned.
 */
#include "components/TsSkinManager.h"

#include "components/TsSkinStyle.h"
#include "platform/ClientLog.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

TsSkinManager::TsSkinManager(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("sSkinManager1"));
}

TsSkinManager::InternalSkin TsSkinManager::builtInSkin()
{
    QFile packed(QStringLiteral(":/skin/zandrel-blue.skin"));
    if (!packed.open(QIODevice::ReadOnly))
        qCWarning(
            clientLog, "the built-in skin cannot be read: %s", qPrintable(packed.errorString()));
    return { QStringLiteral("Zandrel Blue"), packed.readAll() };
}

TsSkin TsSkinManager::builtIn()
{
    return TsSkin::parse(builtInSkin().Data).value_or(TsSkin());
}

bool TsSkinManager::activate()
{
    for (const InternalSkin &item : std::as_const(InternalSkins)) {
        if (item.Name != SkinName)
            continue;
        std::optional<TsSkin> unpacked = TsSkin::parse(item.Data);
        // A failed unpack leaves skin_ and active_ as they were.
        if (!unpacked) {
            qCWarning(clientLog, "the skin \"%s\" cannot be unpacked; the windows go unskinned",
                qPrintable(item.Name));
            return false;
        }
        skin_ = *unpacked;
        active_ = true;
        if (SkinnedPopups || SkinningRules != 0)
            TsSkinStyle::apply(skin_, MenuSupport.IcoLineSkin, ThirdButtons);
        return true;
    }
    return false;
}

// Climbs the parentWidget() chain, looking only at direct children at each step; an inactive
// manager is passed over and the climb goes on.
TsSkinManager *TsSkinManager::of(const QWidget *window)
{
    for (const QWidget *w = window; w; w = w->parentWidget()) {
        auto *manager = w->findChild<TsSkinManager *>(QString(), Qt::FindDirectChildrenOnly);
        if (manager && manager->Active())
            return manager;
    }
    return nullptr;
}
