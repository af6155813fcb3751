/*
 * Converts the Windows layer's time format, with its wide strings, into the Qt types of
 * TimeFormatPieces. The public functions differ only in the win32 call that supplies the format.
 */
#include "platform/RegionalTimeFormat.h"

#include "platform/win32/RegionalTimeFormatWin32.h"

namespace {

TimeFormatPieces piecesOf(const win32::TimeFormat &format)
{
    TimeFormatPieces pieces;
    pieces.twelveHour = format.twelveHour;
    pieces.leadingZeroHour = format.leadingZeroHour;
    pieces.separator = QChar(static_cast<char16_t>(format.separator));
    pieces.amDesignator = QString::fromStdWString(format.amDesignator);
    pieces.pmDesignator = QString::fromStdWString(format.pmDesignator);
    pieces.designatorFirst = format.designatorFirst;
    return pieces;
}

} // namespace

// The names cross: win32::userTimeFormat serves currentUserTimeFormat below, not this function.
TimeFormatPieces userTimeFormat()
{
    return piecesOf(win32::readUserTimeFormat());
}

TimeFormatPieces currentUserTimeFormat()
{
    return piecesOf(win32::userTimeFormat());
}

TimeFormatPieces timeFormatOfLocale(const QString &localeName)
{
    return piecesOf(win32::timeFormatOfLocale(localeName.toStdWString()));
}
