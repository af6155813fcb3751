// The time format of a locale's strftime texts, reduced to its pieces.
#include "platform/posix/LocaleTimeFormat.h"

namespace {

struct FormatScan {
    bool hourFound = false;
    bool designatorBeforeHour = false;
    bool designatorFound = false;
    bool lowerCaseDesignator = false;
    bool separatorTaken = false;
    QString afterHour; // literal text between the hour and the next field
    // %X and %r may name each other: a bound on the characters read, however they nest.
    int charactersLeft = 100'000;
    TimeFormatPieces pieces;
};

// Walks a strftime format, expanding the composite conversions the time formats use.
void scanFormat(QStringView format, const LocaleTimeTexts &texts, FormatScan &scan, int depth = 0)
{
    for (qsizetype i = 0; i < format.size() && scan.charactersLeft > 0;
         ++i, --scan.charactersLeft) {
        const QChar c = format[i];
        if (c != u'%' || i + 1 >= format.size()) {
            if (scan.hourFound && !scan.separatorTaken)
                scan.afterHour += c;
            continue;
        }
        // Flags, width and the E/O modifiers of glibc: %-I, %_H, %02H, %OH.
        bool padded = true;
        ++i;
        while (i < format.size()
            && (QStringView(u"_-0^#").contains(format[i]) || format[i].isDigit())) {
            if (format[i] == u'-' || format[i] == u'_')
                padded = false;
            ++i;
        }
        while (i < format.size() && (format[i] == u'E' || format[i] == u'O'))
            ++i;
        if (i >= format.size())
            break;
        const QChar conversion = format[i];
        if (scan.hourFound && conversion != u'%')
            scan.separatorTaken = true; // the field after the hour ends the separator
        switch (conversion.unicode()) {
        case u'H':
        case u'k':
        case u'I':
        case u'l':
            if (!scan.hourFound) {
                scan.hourFound = true;
                scan.pieces.twelveHour = conversion == u'I' || conversion == u'l';
                scan.pieces.leadingZeroHour = (conversion == u'H' || conversion == u'I') && padded;
                scan.designatorBeforeHour = scan.designatorFound;
            }
            break;
        case u'p':
        case u'P':
            scan.designatorFound = true;
            scan.lowerCaseDesignator = conversion == u'P';
            break;
        case u'T':
            scanFormat(u"%H:%M:%S", texts, scan, depth + 1);
            break;
        case u'R':
            scanFormat(u"%H:%M", texts, scan, depth + 1);
            break;
        case u'r':
            if (depth < 3)
                scanFormat(texts.twelveHourFormat, texts, scan, depth + 1);
            break;
        case u'X':
            if (depth < 3)
                scanFormat(texts.timeFormat, texts, scan, depth + 1);
            break;
        case u'%':
            if (scan.hourFound && !scan.separatorTaken)
                scan.afterHour += u'%';
            break;
        default:
            break;
        }
    }
}

} // namespace

std::optional<TimeFormatPieces> piecesOfLocaleTime(const LocaleTimeTexts &texts)
{
    FormatScan scan;
    scanFormat(texts.timeFormat, texts, scan);
    if (!scan.hourFound)
        return std::nullopt;
    if (!scan.afterHour.isEmpty())
        scan.pieces.separator = scan.afterHour.front();
    if (scan.pieces.twelveHour) {
        QString am = texts.am;
        QString pm = texts.pm;
        if (scan.lowerCaseDesignator) {
            am = am.toLower();
            pm = pm.toLower();
        }
        // A 12-hour clock without designators cannot tell morning from evening.
        if (!am.isEmpty() && !pm.isEmpty()) {
            scan.pieces.amDesignator = am;
            scan.pieces.pmDesignator = pm;
        }
        scan.pieces.designatorFirst = scan.designatorFound && scan.designatorBeforeHour;
    }
    return scan.pieces;
}
