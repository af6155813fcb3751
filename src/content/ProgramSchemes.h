// The URL schemes that are the program's own: its resources, and the files of the banner's
// player. No site page reaches them, and no address in them leaves for the desktop.
#pragma once

#include <QLatin1StringView>
#include <QStringView>

inline constexpr QLatin1StringView kPlayerScheme { "zandrel-strip" };

inline bool isProgramScheme(QStringView scheme)
{
    return scheme.compare(QLatin1StringView("qrc"), Qt::CaseInsensitive) == 0
        || scheme.compare(kPlayerScheme, Qt::CaseInsensitive) == 0;
}
