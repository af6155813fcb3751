// The time of day as the cache stamp writes it, in the user's regional time format.
#pragma once

#include "platform/RegionalTimeFormat.h"

#include <QString>
#include <QTime>

// The time of day (no date) in the given format: hour, separator, minutes, separator, seconds,
// and in a 12-hour format the designator before the hour or after the seconds, with one space.
QString formatTimeOfDay(const TimeFormatPieces &format, QTime time);
