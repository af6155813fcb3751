// The real client as a screen reader (Orca) sees and uses it over the accessibility bus
// (AT-SPI), and as a user without a mouse reaches its commands.
#include "ClientFixture.h"
#include "MenuCaptions.h"
#include "content/SiteAddresses.h"

#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace test_support;

namespace {

// A node of the tree as "role|name", indented by its depth; description and actions left out.
QString roleAndName(const QString &line)
{
    const QStringList fields = line.split(u'\t');
    return fields.value(0) + u'|' + fields.value(2);
}

} // namespace

class TestAccessibility : public QObject, protected ClientFixture {
    Q_OBJECT
private slots:
    void init() { QVERIFY(startClientOnAccessibilityBus(bus_)); }
    void cleanup()
    {
        tearDown();
        bus_.reset();
    }

    void theMainWindowsTreeNamesEveryControl()
    {
        // The web pane's page has a tree of its own, the engine's, named by the page's title.
        QStringList outline;
        QStringList page;
        QVERIFY(waitFor([&] {
            outline.clear();
            page.clear();
            for (const QString &line : bus_->tree()) {
                if (line.startsWith(u"     ")) // below the pane's document
                    page << roleAndName(line).trimmed();
                else
                    outline << roleAndName(line);
            }
            return outline.contains(u"    document web|Zandrel 迷你版"_s) && !page.isEmpty();
        }));
        // Its headings and links, as the screen reader walks them.
        for (const QString &node : { u"link|首页"_s, u"heading|今日热卖"_s, u"link|QQ 在线客服"_s })
            QVERIFY2(page.contains(node), qPrintable(node));
        // In the order they are on screen: the title bar, the search row, the page below it.
        const QStringList expected { u"application|Zandrel迷你版"_s, u" frame|Zandrel迷你版"_s,
            u"  filler|"_s, u"   push button|最小化"_s, u"   push button|关闭"_s,
            u"   push button|登陆"_s, u"   push button|注册"_s, u"   push button|菜单"_s,
            u"  filler|"_s, u"   text|搜索"_s, u"   push button|搜索"_s, u"   push button|刷新"_s,
            u"   filler|迷你版页面"_s, u"    document web|Zandrel 迷你版"_s };
        // No banner: it is decoration, and its player's page is not in the tree.
        QCOMPARE(outline, expected);

        const QStringList more = bus_->tree().filter(u"\t菜单\t"_s);
        QCOMPARE(more.size(), 1);
        const QStringList fields = more.first().split(u'\t');
        QCOMPARE(fields.value(1), u"button menu"_s);
        QCOMPARE(
            fields.value(3), u"打开菜单"_s); // what Orca says of it: its role is a push button's
        QCOMPARE(fields.value(4), u"Press,ShowMenu"_s);
    }

    void aButtonPressedThroughItsActionDoesWhatItsClickDoes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::newRow("登陆") << u"登陆"_s << baseUrl() + site_pages::kLogin;
        QTest::newRow("注册") << u"注册"_s << baseUrl() + site_pages::kRegister;
    }
    void aButtonPressedThroughItsActionDoesWhatItsClickDoes()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QVERIFY(bus_->doAction(name, u"Press"_s));
        QVERIFY(waitFor([&] { return !session_->openedAddresses().isEmpty(); }));
        QCOMPARE(session_->openedBeforeSentinel(), QStringList { address });
    }

    void theMenuButtonShowsItsMenuAndTheAboutLinkNamesItsAddress()
    {
        const QList<X11Probe::Window> before = x11_.allWindows();
        QVERIFY(bus_->doAction(u"菜单"_s, u"ShowMenu"_s));
        QVERIFY(waitFor([&] { return menuShown(before) && x11_.keyboardGrabbedByAnother(); }));
        // Opened without the mouse, it starts on its first item.
        QVERIFY(xdotool(menus::keysTo(menus::kMore, u"关于我们"_s, menus::Opened::OnFirstItem)));
        QVERIFY(waitFor([&] {
            const QStringList tree = bus_->tree();
            return std::any_of(tree.begin(), tree.end(), [](const QString &line) {
                return roleAndName(line).trimmed() == u"dialog|关于我们";
            });
        }));
        // The About window's one link (the page's own are in the main window's part of the tree).
        const QStringList tree = bus_->tree();
        const auto about = std::find_if(tree.begin(), tree.end(),
            [](const QString &line) { return roleAndName(line).trimmed() == u"dialog|关于我们"; });
        const QStringList links = tree.mid(about - tree.begin()).filter(u"\tlink\t"_s);
        QCOMPARE(links.size(), 1);
        const QStringList fields = links.first().split(u'\t');
        QString home = baseUrl();
        home.chop(1); // the site's home as the label shows it and opens it
        // Its caption is where it leads, said once: not again as its description.
        QCOMPARE(fields.value(2), home);
        QCOMPARE(fields.value(3), QString());
    }

    // Every command without a mouse: F10 opens the more menu on its first item, Tab reaches the
    // title bar's buttons after the search and refresh buttons, Space and Enter press them, Escape
    // closes a menu. (The menu key in the search box opens the box's own menu.)
    void everyCommandIsReachedFromTheKeyboard_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("address");
        const auto fromF10 = [](const QString &label) {
            return QStringList { u"F10"_s }
                + menus::downKeysTo(menus::kMore, label, menus::Opened::OnFirstItem)
                << u"Return"_s;
        };
        QTest::newRow("F10, 反馈信息")
            << fromF10(u"反馈信息"_s) << baseUrl() + site_pages::kFeedback;
        QTest::newRow("menu key, Escape, F10, 访问官方网站")
            << QStringList { u"Menu"_s, u"Escape"_s } + fromF10(u"访问官方网站"_s) << baseUrl();
        QTest::newRow("Tab to 登陆, Space")
            << QStringList { u"Tab:登陆"_s, u"space"_s } << baseUrl() + site_pages::kLogin;
        QTest::newRow("Tab to 注册, Enter")
            << QStringList { u"Tab:注册"_s, u"Return"_s } << baseUrl() + site_pages::kRegister;
    }
    void everyCommandIsReachedFromTheKeyboard()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, address);
        // From the search box, where the focus is after the start.
        QVERIFY(waitFor([&] { return x11_.activeWindow() == main_; }));
        QVERIFY(clickAt(clientArea().topLeft() + QPoint(560, 11)));
        for (const QString &key : keys) {
            // "Tab:NAME": Tab until the button named NAME has the focus (the page may have links
            // of its own on the way).
            if (key.startsWith(u"Tab:")) {
                for (int tabs = 0; bus_->focused() != u"push button\t"_s + key.mid(4); ++tabs) {
                    QVERIFY2(tabs < 20, qPrintable(bus_->focused()));
                    QVERIFY(xdotool({ u"key"_s, u"Tab"_s }));
                }
                continue;
            }
            QVERIFY(xdotool({ u"key"_s, key }));
            // A menu takes the keyboard once it is open, and gives it back when it closes.
            if (key == u"F10" || key == u"Menu")
                QVERIFY(waitFor([&] { return x11_.keyboardGrabbedByAnother(); }));
            else if (key == u"Escape")
                QVERIFY(waitFor([&] { return !x11_.keyboardGrabbedByAnother(); }));
        }
        QVERIFY(waitFor([&] { return !session_->openedAddresses().isEmpty(); }));
        QCOMPARE(session_->openedBeforeSentinel(), QStringList { address });
    }

    // A screen reader reads the search box's text piece by piece as the caret moves: at, before
    // and after each offset, by character, word, sentence and line. Each question is answered
    // with whole characters and words, and the window still takes keys afterwards.
    void theSearchBoxAnswersEveryQuestionAboutItsText_data()
    {
        QTest::addColumn<QString>("typed");
        // Answers that must be among all of them: "KIND OFFSET AT|BEFORE|AFTER", a piece as
        // START-END:TEXT, none as -1--1.
        QTest::addColumn<QStringList>("answers");
        QTest::newRow("English words")
            << u"phone call"_s
            << QStringList { u"word 0 0-5:phone|-1--1:|5-6: "_s,
                   u"word 5 5-6: |0-5:phone|6-10:call"_s, u"word 10 6-10:call|5-6: |-1--1:"_s,
                   u"char 10 -1--1:|9-10:l|-1--1:"_s, u"line 3 0-10:phone call|-1--1:|-1--1:"_s };
        QTest::newRow("Chinese and English")
            << u"买手机 phone"_s
            << QStringList { u"word 0 0-1:买|-1--1:|1-2:手"_s, u"word 2 2-3:机|1-2:手|3-4: "_s,
                   u"word 9 4-9:phone|3-4: |-1--1:"_s, u"char 1 1-2:手|0-1:买|2-3:机"_s };
    }
    void theSearchBoxAnswersEveryQuestionAboutItsText()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, answers);
        QVERIFY(waitFor([&] { return x11_.activeWindow() == main_; }));
        QVERIFY(clickAt(clientArea().topLeft() + QPoint(560, 11)));
        QVERIFY(xdotool({ u"type"_s, u"--delay"_s, u"60"_s, typed }));
        QStringList pieces;
        QVERIFY(waitFor([&] {
            pieces = bus_->pieces(u"搜索"_s);
            return pieces.value(0) == typed;
        }));
        for (const QString &answer : answers)
            QVERIFY2(pieces.contains(answer), qPrintable(answer + u"\n"_s + pieces.join(u'\n')));
        // Still answering: a key typed at the start lands there.
        QVERIFY(xdotool({ u"key"_s, u"Home"_s, u"x"_s }));
        QVERIFY(waitFor([&] { return bus_->pieces(u"搜索"_s).value(0) == u'x' + typed; }));
    }

private:
    // A menu is a window of its own that comes on screen (taller than a tooltip).
    bool menuShown(const QList<X11Probe::Window> &before)
    {
        for (X11Probe::Window window : x11_.allWindows()) {
            if (!before.contains(window) && x11_.isViewable(window)
                && x11_.geometry(window).height() >= 100)
                return true;
        }
        return false;
    }

    std::unique_ptr<AccessibilityBus> bus_;
};

QTEST_GUILESS_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
