/*
 * Joins the time from its parts, padding minutes and seconds always but the hour only where the
 * format asks.
 */
#include "content/TimeFormat.h"

namespace {

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

} // namespace

QString formatTimeOfDay(const TimeFormatPieces &format, QTime time)
{
    int hour = time.hour();
    if (format.twelveHour) {
        // Hours 0 and 12 both give 0 here and are then written as 12; 15 gives 3.
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    const QString text = (format.leadingZeroHour ? twoDigits(hour) : QString::number(hour))
        + format.separator + twoDigits(time.minute()) + format.separator + twoDigits(time.second());
    if (!format.twelveHour)
        return text;
    // Chosen by the unreduced hour, since `hour` no longer tells morning from afternoon.
    const QString &designator = time.hour() < 12 ? format.amDesignator : format.pmDesignator;
    return format.designatorFirst ? designator + u' ' + text : text + u' ' + designator;
}
