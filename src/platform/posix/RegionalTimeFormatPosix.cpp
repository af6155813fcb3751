// Reads the time format of the C library's locale data for LC_TIME, the same data `date` and
// every C program use, and reduces it to the pieces the stamp needs.
#include "platform/RegionalTimeFormat.h"

#include <QStringDecoder>

#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

namespace {

class LocaleData {
public:
    explicit LocaleData(const QString &name)
        : locale_(::newlocale(LC_ALL_MASK, name.toLocal8Bit().constData(), nullptr))
    {
        if (locale_)
            decoder_ = QStringDecoder(::nl_langinfo_l(CODESET, locale_));
    }
    LocaleData(const LocaleData &) = delete;
    LocaleData &operator=(const LocaleData &) = delete;
    ~LocaleData()
    {
        if (locale_)
            ::freelocale(locale_);
    }
    bool isValid() const { return locale_ && decoder_.isValid(); }
    QString item(nl_item which)
    {
        return decoder_.decode(QByteArrayView(::nl_langinfo_l(which, locale_)));
    }

private:
    locale_t locale_ = nullptr;
    QStringDecoder decoder_;
};

struct FormatScan {
    bool hourFound = false;
    bool designatorBeforeHour = false;
    bool designatorFound = false;
    bool lowerCaseDesignator = false;
    bool separatorTaken = false;
    QString afterHour; // literal text between the hour and the next field
    TimeFormatPieces pieces;
};

// Walks a strftime format, expanding the composite conversions the time formats use.
void scanFormat(QStringView format, LocaleData &data, FormatScan &scan, int depth = 0)
{
    for (qsizetype i = 0; i < format.size(); ++i) {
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
            scanFormat(u"%H:%M:%S", data, scan, depth + 1);
            break;
        case u'R':
            scanFormat(u"%H:%M", data, scan, depth + 1);
            break;
        case u'r':
            if (depth < 3)
                scanFormat(data.item(T_FMT_AMPM), data, scan, depth + 1);
            break;
        case u'X':
            if (depth < 3)
                scanFormat(data.item(T_FMT), data, scan, depth + 1);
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

TimeFormatPieces timeFormatOfLocale(const QString &localeName)
{
    LocaleData data(localeName);
    if (!data.isValid())
        return {};
    FormatScan scan;
    scanFormat(data.item(T_FMT), data, scan);
    if (!scan.hourFound)
        return {};
    if (!scan.afterHour.isEmpty())
        scan.pieces.separator = scan.afterHour.front();
    if (scan.pieces.twelveHour) {
        QString am = data.item(AM_STR);
        QString pm = data.item(PM_STR);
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

TimeFormatPieces userTimeFormat()
{
    // The name in force for LC_TIME, by the usual precedence of the environment.
    for (const char *variable : { "LC_ALL", "LC_TIME", "LANG" }) {
        if (const char *value = std::getenv(variable); value && *value)
            return timeFormatOfLocale(QString::fromLocal8Bit(value));
    }
    return timeFormatOfLocale(QStringLiteral("C"));
}

TimeFormatPieces currentUserTimeFormat()
{
    static const TimeFormatPieces format = userTimeFormat();
    return format;
}
