// The user's regional time format, reduced to the pieces the client formats with.
#pragma once

#include <QString>

struct TimeFormatPieces {
    bool twelveHour = false;
    bool leadingZeroHour = true;
    QChar separator = u':';
    QString amDesignator = QStringLiteral("am");
    QString pmDesignator = QStringLiteral("pm");
    bool designatorFirst = false; // the designator stands before the hour

    friend bool operator==(const TimeFormatPieces &, const TimeFormatPieces &) = default;
};

// The format of the user's time settings (LC_TIME on POSIX systems), read now.
TimeFormatPieces userTimeFormat();

// The user's format as the client holds it while it runs: read once on POSIX systems, where
// LC_TIME cannot change under a running process; on Windows read at start-up and again whenever
// Windows announces a change of the regional settings.
TimeFormatPieces currentUserTimeFormat();

// The format of a named locale; the fall-backs where it cannot be read.
TimeFormatPieces timeFormatOfLocale(const QString &localeName);
