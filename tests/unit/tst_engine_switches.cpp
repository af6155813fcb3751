// The user's own engine switches: which of them choose the drawing path (and so keep the client
// from choosing it), and how the client's V8 flags join theirs.
#include "app/EngineSwitches.h"

#include <QProcess>
#include <QTest>

using namespace engine_switches;

namespace {

// The value the engine takes for --js-flags: the last one given, its quotes undone.
QString engineJsFlags(const QByteArray &switches)
{
    // Stays null when no word carries the switch; a null QString compares equal to an empty one.
    QString value;
    // Splitting honours double quotes and drops them, so --js-flags="--expose-gc
    // --max-old-space-size=128" arrives as one word with its inner space kept.
    for (const QString &word : QProcess::splitCommand(QString::fromLocal8Bit(switches))) {
        // The prefix is 11 characters long, hence mid(11). Each later match overwrites the earlier
        // value, which is how the last one wins.
        if (word.startsWith(u"--js-flags="))
            value = word.mid(11);
    }
    return value;
}

} // namespace

// Each test is a table of rows fed to a function that works on its arguments alone, so a new case
// needs only a new row.
class TestEngineSwitches : public QObject {
    Q_OBJECT
private slots:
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
        // The switch's name stands inside another switch's quoted value, so a plain text search
        // for it would wrongly answer true.
        QTest::newRow("a quoted word that names the GPU")
            << QByteArray("--user-agent=\"a --disable-gpu browser\"") << false;
        // The feature switches count only by the names they list: this one has none for drawing,
        // while the Vulkan row below does.
        QTest::newRow("a feature not of drawing")
            << QByteArray("--disable-features=WebRtcHideLocalIpsWithMdns") << false;
        QTest::newRow("the GPU off") << QByteArray("--disable-gpu") << true;
        QTest::newRow("among others") << QByteArray("--lang=de --ignore-gpu-blocklist") << true;
        QTest::newRow("with one dash") << QByteArray("-disable-gpu") << true;
        QTest::newRow("OpenGL") << QByteArray("--use-gl=egl") << true;
        QTest::newRow("ANGLE") << QByteArray("--use-angle=swiftshader") << true;
        QTest::newRow("compositing") << QByteArray("--disable-gpu-compositing") << true;
        QTest::newRow("rasterisation") << QByteArray("--enable-gpu-rasterization") << true;
        QTest::newRow("raster threads") << QByteArray("--num-raster-threads=1") << true;
        QTest::newRow("zero copy") << QByteArray("--enable-zero-copy") << true;
        QTest::newRow("2D canvas") << QByteArray("--disable-accelerated-2d-canvas") << true;
        // Vulkan stands second in the comma-separated list, after another name.
        QTest::newRow("Vulkan") << QByteArray("--enable-features=VaapiVideoDecoder,Vulkan") << true;
    }
    void chooseDrawing()
    {
        QFETCH(QByteArray, switches);
        QFETCH(bool, drawing);
        // Qualified because the slot of the same name, which takes no arguments, hides the
        // function inside this class.
        QCOMPARE(engine_switches::chooseDrawing(switches), drawing);
    }

    void javaScriptFlagsJoinTheUsers_data()
    {
        QTest::addColumn<QByteArray>("switches");
        QTest::addColumn<QString>("flags"); // what V8 is given
        // Must match the flags passed to withJavaScriptFlags in the test below.
        const QString ours = QStringLiteral("--liftoff-only --wasm-lazy-compilation");
        QTest::newRow("none of the user's") << QByteArray() << ours;
        QTest::newRow("others of the user's") << QByteArray("--lang=de") << ours;
        // Order matters: V8 reads its flags from left to right, so the user's --no-liftoff-only
        // has to follow our --liftoff-only to undo it.
        QTest::newRow("the user's, after ours")
            << QByteArray("--js-flags=--no-liftoff-only --lang=de")
            << ours + QStringLiteral(" --no-liftoff-only");
        QTest::newRow("the user's quoted")
            << QByteArray("--js-flags=\"--expose-gc --max-old-space-size=128\"")
            << ours + QStringLiteral(" --expose-gc --max-old-space-size=128");
        // The earlier --expose-gc is dropped, not merged.
        QTest::newRow("the last of the user's, as the engine takes it")
            << QByteArray("--js-flags=--expose-gc --js-flags=--max-old-space-size=128")
            << ours + QStringLiteral(" --max-old-space-size=128");
        // An empty value adds nothing, not even a trailing space after ours.
        QTest::newRow("the user's empty") << QByteArray("--js-flags=") << ours;
    }
    void javaScriptFlagsJoinTheUsers()
    {
        QFETCH(QByteArray, switches);
        QFETCH(QString, flags);
        const QByteArray joined
            = withJavaScriptFlags(switches, "--liftoff-only --wasm-lazy-compilation");
        // Compared as the engine would read it, so the quoting is left free. As the user's text
        // must also survive whole, with any --js-flags of its own, the joined switch has to come
        // after it to win.
        QCOMPARE(engineJsFlags(joined), flags);
        // Whatever else the user gave stays as they gave it.
        QVERIFY2(joined.contains(switches.trimmed()), joined.constData());
    }

    // The page's tree for screen readers: on unless the user said "0".
    void thePagesTreeIsOnUnlessTheUserTurnedItOff_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("switches");
        QTest::newRow("unset") << QByteArray() << QByteArray("1") << QByteArray();
        // Here the variable is left alone and a switch does the turning off.
        QTest::newRow("0") << QByteArray("0") << QByteArray()
                           << QByteArray("--disable-renderer-accessibility");
        QTest::newRow("1") << QByteArray("1") << QByteArray() << QByteArray();
        // Any value but "0" counts as on, not just "1".
        QTest::newRow("yes") << QByteArray("yes") << QByteArray() << QByteArray();
    }
    void thePagesTreeIsOnUnlessTheUserTurnedItOff()
    {
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, switches);
        const PageAccessibility start = pageAccessibility(user);
        // QByteArray's comparison holds null and empty to be equal, so this alone would not tell
        // "leave the variable" from "set it to nothing"; the isNull check does.
        QCOMPARE(start.variable, variable);
        QCOMPARE(start.variable.isNull(), variable.isNull()); // null: the user's value stays
        QCOMPARE(start.switches, switches);
    }
};

// No application object is made: nothing here needs an event loop, and QProcess::splitCommand is
// static.
QTEST_APPLESS_MAIN(TestEngineSwitches)
#include "tst_engine_switches.moc"
