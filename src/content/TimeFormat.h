// The pieces of the user's regional time format that the cache stamp needs.
#pragma once

#include <QString>
#include <QTime>

struct TimeFormatPieces {
    bool twelveHour = false;
    bool leadingZeroHour = true;
    QChar separator = u':';
    QString amDesignator = QStringLiteral("am");
    QString pmDesignator = QStringLiteral("pm");
    bool designatorFirst = false; // the designator stands before the hour

    friend bool operator==(const TimeFormatPieces &, const TimeFormatPieces &) = default;
};

// The time of day (no date) in the given format: hour, separator, minutes, separator, seconds,
// and in a 12-hour format the designator before the hour or after the seconds, with one space.
QString formatTimeOfDay(const TimeFormatPieces &format, QTime time);
