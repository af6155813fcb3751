// The cache stamp's time text in real regional formats, at the times where 12-hour clocks and
// leading zeros go wrong.
#include "content/TimeFormat.h"
#include "platform/RegionalTimeFormat.h"
#ifndef _WIN32
#include "platform/posix/LocaleTimeFormat.h"
#endif

#include <QTest>

using namespace Qt::StringLiterals;

// Reading a locale's settings and writing a time with them are separate steps: the first yields
// TimeFormatPieces, the second needs only those pieces and a time. The tests run both together,
// except where one is tried with pieces or formats made by hand.
class TestTimeFormat : public QObject {
    Q_OBJECT
private slots:
#ifndef _WIN32
    // A locale's %X and %r may name each other, many times over: the reading still ends, with
    // what it found.
    void formatsThatNameEachOtherAreReadToAnEnd()
    {
        // Two thousand references in each format, to itself and to the other. Expanding all of
        // them would multiply the text at every level and never finish.
        const QString nested = QStringLiteral("%r%X").repeated(1000);
        const std::optional<TimeFormatPieces> pieces
            = piecesOfLocaleTime({ QStringLiteral("%H.%M") + nested, nested, QStringLiteral("AM"),
                QStringLiteral("PM") });
        // The pieces come from "%H.%M" at the front: a dot as separator and a 24-hour clock,
        // although AM and PM texts are supplied.
        QVERIFY(pieces);
        QCOMPARE(pieces->separator, u'.');
        QVERIFY(!pieces->twelveHour);
    }
#endif
    void realLocales_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("expected");

        // Noon and midnight both read 12 on a 12-hour clock and differ only in the designator. The
        // one-digit hours, minutes and seconds show where zeros are added.
        const QTime noon(12, 0, 0), midnight(0, 0, 0), lastSecond(23, 59, 59),
            beforeNoon(11, 59, 59), afternoon(14, 5, 9), morning(9, 5, 3);
        struct Row {
            const char *locale;
            QStringList texts; // at noon, midnight, 23:59:59, 11:59:59, 14:05:09, 09:05:03
        };
        // A locale that cannot be read gives the plain 24-hour form of the last row. The en_US
        // rows, for example, pass only where that locale's settings can be read.
        const Row rows[] = {
            { "C",
                { u"12:00:00"_s, u"00:00:00"_s, u"23:59:59"_s, u"11:59:59"_s, u"14:05:09"_s,
                    u"09:05:03"_s } },
            { "de_DE.UTF-8",
                { u"12:00:00"_s, u"00:00:00"_s, u"23:59:59"_s, u"11:59:59"_s, u"14:05:09"_s,
                    u"09:05:03"_s } },
            { "en_US.UTF-8",
                { u"12:00:00 PM"_s, u"12:00:00 AM"_s, u"11:59:59 PM"_s, u"11:59:59 AM"_s,
                    u"02:05:09 PM"_s, u"09:05:03 AM"_s } },
            { "zh_CN.UTF-8",
                { u"12时00时00"_s, u"00时00时00"_s, u"23时59时59"_s, u"11时59时59"_s,
                    u"14时05时09"_s, u"09时05时03"_s } },
            { "ja_JP.UTF-8",
                { u"12時00時00"_s, u"00時00時00"_s, u"23時59時59"_s, u"11時59時59"_s,
                    u"14時05時09"_s, u"09時05時03"_s } },
            // "시 " is the separator there; only its first character counts.
            { "ko_KR.UTF-8",
                { u"12시00시00"_s, u"00시00시00"_s, u"23시59시59"_s, u"11시59시59"_s,
                    u"14시05시09"_s, u"09시05시03"_s } },
            // The designator before the hour, followed by one space.
            { "zh_HK.UTF-8",
                { u"下午 12時00時00"_s, u"上午 12時00時00"_s, u"下午 11時59時59"_s,
                    u"上午 11時59時59"_s, u"下午 02時05時09"_s, u"上午 09時05時03"_s } },
            // No leading zero on hours.
            { "bg_BG.UTF-8",
                { u"12:00:00"_s, u"0:00:00"_s, u"23:59:59"_s, u"11:59:59"_s, u"14:05:09"_s,
                    u"9:05:03"_s } },
            { "om_KE.UTF-8",
                { u"12:00:00 WB"_s, u"12:00:00 WD"_s, u"11:59:59 WB"_s, u"11:59:59 WD"_s,
                    u"2:05:09 WB"_s, u"9:05:03 WD"_s } },
            { "fi_FI.UTF-8",
                { u"12.00.00"_s, u"00.00.00"_s, u"23.59.59"_s, u"11.59.59"_s, u"14.05.09"_s,
                    u"09.05.03"_s } },
            // The time zone before the hour is not a designator.
            { "ar_EG.UTF-8",
                { u"12:00:00 م"_s, u"12:00:00 ص"_s, u"11:59:59 م"_s, u"11:59:59 ص"_s,
                    u"02:05:09 م"_s, u"09:05:03 ص"_s } },
            // Settings that cannot be read: 24 hours, leading zero, ":".
            { "xx_NOWHERE.UTF-8",
                { u"12:00:00"_s, u"00:00:00"_s, u"23:59:59"_s, u"11:59:59"_s, u"14:05:09"_s,
                    u"09:05:03"_s } },
        };
        // The order must match Row::texts, since both are read with the same index.
        const QTime times[] = { noon, midnight, lastSecond, beforeNoon, afternoon, morning };
        for (const Row &row : rows) {
            for (int i = 0; i < 6; ++i) {
                // The locale and the time make the row's name, such as "en_US.UTF-8 14:05:09", so
                // a failure names its case.
                QTest::addRow("%s %s", row.locale, qPrintable(times[i].toString(u"HH:mm:ss"_s)))
                    << QString::fromLatin1(row.locale) << times[i] << row.texts[i];
            }
        }
    }
    void realLocales()
    {
        QFETCH(QString, locale);
        QFETCH(QTime, time);
        QFETCH(QString, expected);
        QCOMPARE(formatTimeOfDay(timeFormatOfLocale(locale), time), expected);
    }

    void twelveHourFormatWithoutDesignatorsFallsBackToAmPm()
    {
        // Only the clock is changed; the default pieces supply the colon, the leading zeros and
        // the empty designators.
        TimeFormatPieces format;
        format.twelveHour = true;
        QCOMPARE(formatTimeOfDay(format, QTime(13, 1, 2)), u"01:01:02 pm"_s);
        // Hour 0 is shown as 12 with "am", while hour 13 above becomes 1 with "pm" and gets its
        // leading zero.
        QCOMPARE(formatTimeOfDay(format, QTime(0, 1, 2)), u"12:01:02 am"_s);
    }

    void userSettingsFollowTheEnvironmentsPrecedence_data()
    {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcTime");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("expected");
        // The winning variable asks for the 12-hour form and the others for the 24-hour one, so
        // the PM shows which was read.
        QTest::newRow("LC_ALL wins") << "en_US.UTF-8"_ba
                                     << "de_DE.UTF-8"_ba
                                     << "de_DE.UTF-8"_ba << u"02:05:09 PM"_s;
        QTest::newRow("LC_TIME before LANG") << ""_ba
                                             << "en_US.UTF-8"_ba
                                             << "de_DE.UTF-8"_ba << u"02:05:09 PM"_s;
        QTest::newRow("LANG alone") << ""_ba
                                    << ""_ba
                                    << "en_US.UTF-8"_ba << u"02:05:09 PM"_s;
        QTest::newRow("nothing set") << ""_ba
                                     << ""_ba
                                     << ""_ba << u"14:05:09"_s;
    }
    void userSettingsFollowTheEnvironmentsPrecedence()
    {
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcTime);
        QFETCH(QByteArray, lang);
        QFETCH(QString, expected);
        // An empty value removes the variable. All three are handled on every row because the
        // environment belongs to the process: a value from the row before, or from the machine's
        // own settings, would otherwise decide the result.
        const auto set = [](const char *name, const QByteArray &value) {
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        set("LC_ALL", lcAll);
        set("LC_TIME", lcTime);
        set("LANG", lang);
        // The settings must be read anew at each call. A result kept from the first row would give
        // 02:05:09 PM in the last one, where 14:05:09 is expected.
        QCOMPARE(formatTimeOfDay(userTimeFormat(), QTime(14, 5, 9)), expected);
    }
};

QTEST_GUILESS_MAIN(TestTimeFormat)
#include "tst_time_format.moc"
