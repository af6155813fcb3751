// The user's own engine switches: how the engine splits them into words, which of them choose the
// drawing path (and so keep the client from choosing it), and how the client's switches and V8
// flags join theirs.
#include "app/EngineSwitches.h"

#include <QRegularExpression>
#include <QTest>

using namespace engine_switches;
using namespace Qt::StringLiterals;

namespace {

#define DCHECK(condition) // does nothing in the engine's release builds

// Qt WebEngine's own reading of QTWEBENGINE_CHROMIUM_FLAGS, copied word for word from
// src/core/web_engine_context.cpp of Qt WebEngine 6.4.2 (parseEnvCommandLine), but for the u
// before its character literals, which a build without Qt's casts from ASCII needs. What the
// client writes is read back with it as the engine reads it, not as the client thinks it does.
// clang-format off
static QStringList parseEnvCommandLine(const QString &cmdLine)
{
    QString arg;
    QStringList arguments;
    enum { Parse, Quoted, Unquoted } state = Parse;
    for (const QChar c : cmdLine) {
        switch (state) {
        case Parse:
            if (c == u'"') {
                state = Quoted;
            } else if (c != u' ' ) {
                arg += c;
                state = Unquoted;
            }
            // skips spaces
            break;
        case Quoted:
            if (c == u'"') {
                DCHECK(!arg.isEmpty());
                state = Unquoted;
            } else {
                // includes spaces
                arg += c;
            }
            break;
        case Unquoted:
            if (c == u'"') {
                // skips quotes
                state = Quoted;
            } else if (c == u' ') {
                arguments.append(arg);
                arg.clear();
                state = Parse;
            } else {
                arg += c;
            }
            break;
        }
    }
    // last arg
    if (!arg.isEmpty()) {
        arguments.append(arg);
    }
    return arguments;
}
// clang-format on

#undef DCHECK

// Whether Chromium's command line takes `word` for a --js-flags switch: after white space at its
// ends is dropped, with one or two dashes (or on Windows a slash, and the name in any case).
bool isJsFlags(const QString &word)
{
#ifdef Q_OS_WIN
    static const QRegularExpression jsFlags(
        u"^(--?|/)js-flags(=|$)"_s, QRegularExpression::CaseInsensitiveOption);
#else
    static const QRegularExpression jsFlags(u"^--?js-flags(=|$)"_s);
#endif
    return jsFlags.match(word.trimmed()).hasMatch();
}

// The value Chromium's command line takes for --js-flags from the engine's words: the last one
// given, of the words before a "--".
QString engineJsFlags(const QStringList &words)
{
    QString value;
    for (const QString &word : words) {
        if (word.trimmed() == u"--")
            break;
        if (isJsFlags(word))
            value = word.trimmed().section(u'=', 1);
    }
    return value;
}

// The words but the switches for V8, which the client joins into one.
QStringList withoutJsFlags(QStringList words)
{
    const qsizetype end = words.indexOf(u"--"_s);
    for (qsizetype i = (end < 0 ? words.size() : end) - 1; i >= 0; --i) {
        if (isJsFlags(words[i]))
            words.removeAt(i);
    }
    return words;
}

#ifdef Q_OS_WIN
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

} // namespace

class TestEngineSwitches : public QObject {
    Q_OBJECT
private slots:
    // Each row's words are also checked against the engine's own reading, so that they say what
    // the engine does.
    void wordsAreSplitAsTheEngineSplitsThem_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("nothing") << QString() << QStringList();
        QTest::newRow("spaces alone") << u"   "_s << QStringList();
        QTest::newRow("one") << u"--lang=de"_s << QStringList { u"--lang=de"_s };
        QTest::newRow("spaces before, between and after")
            << u"  --lang=de   --force-dark-mode "_s
            << QStringList { u"--lang=de"_s, u"--force-dark-mode"_s };
        QTest::newRow("a tab is inside a word")
            << u"--lang=de\t--disable-gpu"_s << QStringList { u"--lang=de\t--disable-gpu"_s };
        QTest::newRow("a quoted space") << u"--user-agent=\"a b\" --lang=de"_s
                                        << QStringList { u"--user-agent=a b"_s, u"--lang=de"_s };
        QTest::newRow("quotes in the middle of a word")
            << u"--user-agent=a\"b c\"d"_s << QStringList { u"--user-agent=ab cd"_s };
        QTest::newRow("a quote starting a word")
            << u"\"--lang\"=de"_s << QStringList { u"--lang=de"_s };
        QTest::newRow("three quotes are no quote") << u"\"\"\""_s << QStringList();
        QTest::newRow("three quotes leave the quoting open")
            << u"--user-agent=a\"\"\"b c"_s << QStringList { u"--user-agent=ab c"_s };
        QTest::newRow("a quote never closed")
            << u"--user-agent=\"a b"_s << QStringList { u"--user-agent=a b"_s };
        QTest::newRow("an empty quoted word between others")
            << u"--lang=de \"\" --force-dark-mode"_s
            << QStringList { u"--lang=de"_s, QString(), u"--force-dark-mode"_s };
        QTest::newRow("an empty quoted word at the end")
            << u"--lang=de \"\""_s << QStringList { u"--lang=de"_s };
    }
    void wordsAreSplitAsTheEngineSplitsThem()
    {
        QFETCH(QString, variable);
        QFETCH(QStringList, words);
        QCOMPARE(parseEnvCommandLine(variable), words);
        QCOMPARE(wordsOf(variable), words);
    }

    // What the client writes, the engine reads back word for word.
    void theEngineReadsBackTheWordsWritten_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("read"); // what the engine reads
        const auto same = [](const char *name, const QStringList &words) {
            QTest::newRow(name) << words << words;
        };
        same("none", {});
        same("plain ones", { u"--lang=de"_s, u"--js-flags=--expose-gc"_s });
        same("with spaces", { u"--js-flags=--liftoff-only --expose-gc"_s, u"--lang=de"_s });
        same("only spaces", { u"  "_s, u"--lang=de"_s });
        same("a tab", { u"--lang=de\t--disable-gpu"_s });
        same("an empty one between", { u"--lang=de"_s, QString(), u"--force-dark-mode"_s });
        same("an empty one at the end", { u"--lang=de"_s, QString() });
        QTest::newRow("a quote, which the engine never reads")
            << QStringList { u"--user-agent=a\"b c"_s, u"--lang=de"_s }
            << QStringList { u"--user-agent=ab c"_s, u"--lang=de"_s };
    }
    void theEngineReadsBackTheWordsWritten()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, read);
        const QString variable = variableOf(words);
        QCOMPARE(parseEnvCommandLine(variable), read);
    }

    void chooseDrawing_data()
    {
        QTest::addColumn<QByteArray>("switches");
        QTest::addColumn<bool>("drawing");
        QTest::newRow("none") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray(" ") << false;
        QTest::newRow("a language") << QByteArray("--lang=de") << false;
        QTest::newRow("dark mode") << QByteArray("--force-dark-mode") << false;
        QTest::newRow("a proxy") << QByteArray("--proxy-server=socks5://127.0.0.1:9050") << false;
        QTest::newRow("V8's flags") << QByteArray("--js-flags=--max-old-space-size=128") << false;
        QTest::newRow("a quoted word that names the GPU")
            << QByteArray("--user-agent=\"a --disable-gpu browser\"") << false;
        QTest::newRow("a feature not of drawing")
            << QByteArray("--disable-features=WebRtcHideLocalIpsWithMdns") << false;
        QTest::newRow("a tab is no word's end") << QByteArray("--lang=de\t--disable-gpu") << false;
        QTest::newRow("three quotes leave the quoting open")
            << QByteArray("--user-agent=a\"\"\"b --disable-gpu") << false;
        QTest::newRow("after a --, no switch") << QByteArray("--lang=de -- --disable-gpu") << false;
        QTest::newRow("a slash") << QByteArray("/disable-gpu") << kWindows;
        QTest::newRow("a name in capitals") << QByteArray("--Disable-GPU") << kWindows;
        QTest::newRow("the GPU off") << QByteArray("--disable-gpu") << true;
        QTest::newRow("among others") << QByteArray("--lang=de --ignore-gpu-blocklist") << true;
        QTest::newRow("with one dash") << QByteArray("-disable-gpu") << true;
        QTest::newRow("before a --") << QByteArray("--disable-gpu -- --lang=de") << true;
        QTest::newRow("a tab ahead of the word, which the engine drops")
            << QByteArray("--lang=de \t--disable-gpu") << true;
        QTest::newRow("OpenGL") << QByteArray("--use-gl=egl") << true;
        QTest::newRow("ANGLE") << QByteArray("--use-angle=swiftshader") << true;
        QTest::newRow("compositing") << QByteArray("--disable-gpu-compositing") << true;
        QTest::newRow("rasterisation") << QByteArray("--enable-gpu-rasterization") << true;
        QTest::newRow("raster threads") << QByteArray("--num-raster-threads=1") << true;
        QTest::newRow("zero copy") << QByteArray("--enable-zero-copy") << true;
        QTest::newRow("2D canvas") << QByteArray("--disable-accelerated-2d-canvas") << true;
        QTest::newRow("Vulkan") << QByteArray("--enable-features=VaapiVideoDecoder,Vulkan") << true;
    }
    void chooseDrawing()
    {
        QFETCH(QByteArray, switches);
        QFETCH(bool, drawing);
        QCOMPARE(
            engine_switches::chooseDrawing(wordsOf(QString::fromLocal8Bit(switches))), drawing);
    }

    void javaScriptFlagsJoinTheUsers_data()
    {
        QTest::addColumn<QByteArray>("switches");
        QTest::addColumn<QString>("flags"); // what V8 is given
        const QString ours = QStringLiteral("--liftoff-only --wasm-lazy-compilation");
        QTest::newRow("none of the user's") << QByteArray() << ours;
        QTest::newRow("others of the user's") << QByteArray("--lang=de") << ours;
        QTest::newRow("the user's, after ours")
            << QByteArray("--js-flags=--no-liftoff-only --lang=de")
            << ours + QStringLiteral(" --no-liftoff-only");
        QTest::newRow("the user's quoted")
            << QByteArray("--js-flags=\"--expose-gc --max-old-space-size=128\"")
            << ours + QStringLiteral(" --expose-gc --max-old-space-size=128");
        QTest::newRow("the last of the user's, as the engine takes it")
            << QByteArray("--js-flags=--expose-gc --js-flags=--max-old-space-size=128")
            << ours + QStringLiteral(" --max-old-space-size=128");
        QTest::newRow("the user's empty") << QByteArray("--js-flags=") << ours;
        QTest::newRow("the user's with a tab, one word")
            << QByteArray("--js-flags=--expose-gc\t--lang=de")
            << ours + QStringLiteral(" --expose-gc\t--lang=de");
        QTest::newRow("the user's quoted in the middle")
            << QByteArray("--js-flags=--expose-gc\" \"--max-old-space-size=128")
            << ours + QStringLiteral(" --expose-gc --max-old-space-size=128");
        QTest::newRow("the user's before a --") << QByteArray("--js-flags=--expose-gc -- --lang=de")
                                                << ours + QStringLiteral(" --expose-gc");
        QTest::newRow("after a --, not the user's")
            << QByteArray("--lang=de -- --js-flags=--expose-gc") << ours;
        QTest::newRow("the user's in capitals") << QByteArray(
            "--JS-FLAGS=--expose-gc") << (kWindows ? ours + QStringLiteral(" --expose-gc") : ours);
    }
    void javaScriptFlagsJoinTheUsers()
    {
        QFETCH(QByteArray, switches);
        QFETCH(QString, flags);
        const QStringList client
            = { u"--audio-service-quit-timeout-ms=2000"_s, u"--disable-gpu"_s };
        const QString user = QString::fromLocal8Bit(switches);
        const QStringList read = parseEnvCommandLine(variableOf(
            withUsersSwitches(client, u"--liftoff-only --wasm-lazy-compilation"_s, wordsOf(user))));
        QCOMPARE(engineJsFlags(read), flags);
        // The client's own come first, so that the user's win.
        QCOMPARE(read.mid(0, client.size()), client);
        // Whatever else the user gave the engine reads as they gave it.
        QCOMPARE(
            withoutJsFlags(read.mid(client.size())), withoutJsFlags(parseEnvCommandLine(user)));
    }

    // The page's tree for screen readers: on unless the user said "0".
    void thePagesTreeIsOnUnlessTheUserTurnedItOff_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QStringList>("switches");
        QTest::newRow("unset") << QByteArray() << QByteArray("1") << QStringList();
        QTest::newRow("set to nothing") << QByteArray("") << QByteArray() << QStringList();
        QTest::newRow("0") << QByteArray("0") << QByteArray()
                           << QStringList { u"--disable-renderer-accessibility"_s };
        QTest::newRow("1") << QByteArray("1") << QByteArray() << QStringList();
        QTest::newRow("yes") << QByteArray("yes") << QByteArray() << QStringList();
    }
    void thePagesTreeIsOnUnlessTheUserTurnedItOff()
    {
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, variable);
        QFETCH(QStringList, switches);
        const PageAccessibility start = pageAccessibility(user);
        QCOMPARE(start.variable, variable);
        QCOMPARE(start.variable.isNull(), variable.isNull()); // null: the user's value stays
        QCOMPARE(start.switches, switches);
    }
};

// No application object is made: nothing here needs an event loop, and QProcess::splitCommand is
// static.
QTEST_APPLESS_MAIN(TestEngineSwitches)
#include "tst_engine_switches.moc"
