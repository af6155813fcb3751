// What the client reads of a desktop launcher: the name a desktop shows for it, in the user's
// language.
#include "platform/posix/DesktopEntry.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Feeds desktopEntryName the bytes of a launcher and a locale name, and compares the name it
// returns with the expected one. The rows cover the choice among translations, the limits of the
// group that is read, and the parsing of keys and values. Each row passes its locale explicitly,
// so the result does not hang on the language of the machine running the test.
class TestDesktopEntry : public QObject {
    Q_OBJECT
private slots:
    void theNameInTheUsersLanguage_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name");
        // Has no key for zh_TW or sr_ME, so those rows must fall back to the plain language or to
        // language and modifier.
        const QByteArray chat = "[Desktop Entry]\nType=Application\nName=Chat\n"
                                "Name[zh]=聊天\nName[zh_CN]=众聊\nName[sr@latin]=Caskanje\n"
                                "Name[sr_RS@latin]=Ćaskanje\nExec=chat %u\n"_ba;
        QTest::newRow("language and country") << chat << u"zh_CN"_s << u"众聊"_s;
        QTest::newRow("with an encoding") << chat << u"zh_CN.UTF-8"_s << u"众聊"_s;
        QTest::newRow("another country of the language") << chat << u"zh_TW.UTF-8"_s << u"聊天"_s;
        QTest::newRow("language only") << chat << u"zh"_s << u"聊天"_s;
        // The encoding sits between country and modifier; dropping it leaves sr_RS@latin, which
        // must win over the less exact sr@latin.
        QTest::newRow("with a modifier") << chat << u"sr_RS.UTF-8@latin"_s << u"Ćaskanje"_s;
        QTest::newRow("the modifier, another country") << chat << u"sr_ME@latin"_s << u"Caskanje"_s;
        QTest::newRow("no translation") << chat << u"de_DE.UTF-8"_s << u"Chat"_s;
        QTest::newRow("the C locale") << chat << u"C"_s << u"Chat"_s;
        QTest::newRow("no locale") << chat << QString() << u"Chat"_s;
        QTest::newRow("only in its own group")
            << "[Desktop Action New]\nName=New window\n[Desktop Entry]\nName=Chat\n"_ba << u"C"_s
            << u"Chat"_s;
        // QCOMPARE treats null and empty strings as equal, so the rows expecting QString() accept
        // either.
        QTest::newRow("not from a later group")
            << "[Desktop Entry]\nType=Application\n[Desktop Action New]\nName=New window\n"_ba
            << u"C"_s << QString();
        QTest::newRow("the first of a key counts")
            << "[Desktop Entry]\nName=First\nName=Second\n"_ba << u"C"_s << u"First"_s;
        // After C++ unescaping the file holds \s and a double backslash, which must become one
        // space and one backslash.
        QTest::newRow("escapes") << "[Desktop Entry]\nName=Zandrel\\sChat\\\\Plus\n"_ba << u"C"_s
                                 << u"Zandrel Chat\\Plus"_s;
        // The space after the value is dropped as well as those around the sign.
        QTest::newRow("spaces around the equals sign")
            << "[Desktop Entry]\nName[zh_CN] = 众聊 \n"_ba << u"zh_CN"_s << u"众聊"_s;
        QTest::newRow("an empty translation falls back")
            << "[Desktop Entry]\nName=Chat\nName[zh_CN]=\n"_ba << u"zh_CN"_s << u"Chat"_s;
        QTest::newRow("similar keys are not the name")
            << "[Desktop Entry]\nNameless=x\nGenericName=Messenger\nName=Chat\n"_ba << u"C"_s
            << u"Chat"_s;
        QTest::newRow("no name") << "[Desktop Entry]\nType=Application\n"_ba << u"C"_s << QString();
        // The literal is split because E is a hex digit and would otherwise be read as part of the
        // \x7f escape.
        QTest::newRow("not a launcher") << "\x7f"
                                           "ELF\x02\x01"_ba
                                        << u"C"_s << QString();
    }
    void theNameInTheUsersLanguage()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, locale);
        QFETCH(QString, name);
        QCOMPARE(desktopEntryName(entry, locale), name);
    }
};

QTEST_GUILESS_MAIN(TestDesktopEntry)
#include "tst_desktop_entry.moc"
