/*
 * Stores one text value per scheme in an INI file, which every call opens through a QSettings of
 * its own, so no state is held here between calls.
 */
#include "platform/SchemeChoices.h"

#include "platform/ClientLog.h"

#include <QSettings>
#include <QStandardPaths>

namespace scheme_choices {
namespace {

const QString kGroup = QStringLiteral("OtherPrograms/");
const QString kOpen = QStringLiteral("open");
const QString kKeepIn = QStringLiteral("keep-in");

} // namespace

QString file()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/zandrel-mini/other-programs.ini");
}

std::optional<bool> remembered(const QString &scheme)
{
    const QString choice
        = QSettings(file(), QSettings::IniFormat).value(kGroup + scheme).toString();
    if (choice == kOpen)
        return true;
    if (choice == kKeepIn)
        return false;
    // A missing key reads as an empty string; that, like any text other than the two words, counts
    // as no answer.
    return std::nullopt;
}

void remember(const QString &scheme, bool open)
{
    QSettings settings(file(), QSettings::IniFormat);
    settings.setValue(kGroup + scheme, open ? kOpen : kKeepIn);
    // setValue alone need not reach the disk, so the write is forced here for status() to show its
    // failure.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qCWarning(clientLog, "cannot keep the choice for %s links in %s", qPrintable(scheme),
            qPrintable(settings.fileName()));
}

} // namespace scheme_choices
