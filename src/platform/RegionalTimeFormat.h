// The user's regional time format, reduced to the pieces the client formats with.
#pragma once

#include "content/TimeFormat.h"

#include <QString>

// The format of the user's time settings (LC_TIME on POSIX systems).
TimeFormatPieces userTimeFormat();

// The format of a named locale; the fall-backs where it cannot be read.
TimeFormatPieces timeFormatOfLocale(const QString &localeName);
