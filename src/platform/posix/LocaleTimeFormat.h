// The C library's locale data for the time of day, reduced to the pieces the client formats with.
// Without the C library, so that any text can be fed to it.
#pragma once

#include "platform/RegionalTimeFormat.h"

#include <QString>

#include <optional>

// What a locale says of the time of day (nl_langinfo's T_FMT, T_FMT_AMPM, AM_STR and PM_STR).
struct LocaleTimeTexts {
    QString timeFormat; // a strftime format, which may name the others (%X, %r)
    QString twelveHourFormat;
    QString am;
    QString pm;
};

// The pieces of the locale's time format; none when the format shows no hour.
std::optional<TimeFormatPieces> piecesOfLocaleTime(const LocaleTimeTexts &texts);
