// Reads the time format of the C library's locale data for LC_TIME, the same data `date` and
// every C program use, and reduces it to the pieces the stamp needs.
#include "platform/posix/LocaleTimeFormat.h"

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

} // namespace

TimeFormatPieces timeFormatOfLocale(const QString &localeName)
{
    LocaleData data(localeName);
    if (!data.isValid())
        return {};
    return piecesOfLocaleTime(
        { data.item(T_FMT), data.item(T_FMT_AMPM), data.item(AM_STR), data.item(PM_STR) })
        .value_or(TimeFormatPieces {});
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
