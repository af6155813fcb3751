// What a blind user hears: the real client with Orca, the screen reader, driven by real keys.
#include "ClientFixture.h"
#include "content/NetworkRetry.h"
#include "content/SiteAddresses.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace test_support;

class TestScreenReader : public QObject, protected ClientFixture {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(startClientOnAccessibilityBus(bus_));
        QVERIFY(waitFor([&] { return x11_.activeWindow() == main_; }));
        reader_ = std::make_unique<ScreenReader>(*bus_);
        QVERIFY(reader_->start());
    }
    void cleanup()
    {
        reader_.reset();
        tearDown();
        bus_.reset();
    }

    // At the start the window is said, then the search box, which has the focus (not the page,
    // whose document says it has the focus too while nothing in it has).
    void theStartSaysWhereTheFocusIs()
    {
        QVERIFY(waitFor([&] { return reader_->heard().contains(u"搜索 text."_s); }));
        const QStringList heard = reader_->heard();
        QCOMPARE(
            heard.mid(0, 2), (QStringList { u"Screen reader on."_s, u"Zandrel迷你版 frame."_s }));
        QVERIFY2(!heard.join(u'|').contains(u"document web"_s), qPrintable(heard.join(u'|')));
    }

    // From the search box, where the focus is after the start: the window's controls in order,
    // then round into the page, whose links are read.
    void tabWalksTheWindowAndThePage()
    {
        const QList<std::pair<QString, QString>> steps { { u"Tab"_s, u"搜索 push button"_s },
            { u"Tab"_s, u"刷新 push button"_s }, { u"Tab"_s, u"登陆 push button"_s },
            { u"Tab"_s, u"注册 push button"_s }, { u"Tab"_s, u"菜单 push button"_s } };
        for (const auto &[key, words] : steps)
            QVERIFY2(reader_->press(key, words), qPrintable(words));
        QVERIFY(waitFor([&] { return reader_->heard().contains(u"打开菜单."_s); }));
        // Into the page, on its first link: the page's name, then the link (the engine says its
        // document has the focus after the link; Orca would say only the document).
        QVERIFY(reader_->press(u"Tab"_s, u"首页 link"_s));
        QVERIFY(reader_->press(u"Tab"_s, u"手机数码 link"_s));
        QVERIFY(reader_->press(u"Tab"_s, u"服饰鞋包 link"_s));
    }

    // Back in the window with the focus in the page (here from the more menu): the focused
    // link is said again, whether Tab or reading put the focus there.
    void comingBackSaysTheFocusInThePage()
    {
        QVERIFY(waitFor([&] { return reader_->heard().contains(u"搜索 text."_s); }));
        for (const QString &words : { u"搜索 push button"_s, u"刷新 push button"_s,
                 u"登陆 push button"_s, u"注册 push button"_s, u"菜单 push button"_s })
            QVERIFY2(reader_->press(u"Tab"_s, words), qPrintable(words));
        QVERIFY(reader_->press(u"Tab"_s, u"首页 link"_s));
        QVERIFY(reader_->press(u"F10"_s, u"刷新"_s));
        QVERIFY(reader_->press(u"Escape"_s, u"首页 link"_s));
        // A link reached by reading has the focus as well.
        QVERIFY(reader_->press(u"k"_s, u"手机数码 link"_s));
        QVERIFY(reader_->press(u"F10"_s, u"刷新"_s));
        QVERIFY(reader_->press(u"Escape"_s, u"手机数码 link"_s));
    }

    // F10 opens the more menu on its first item; 置于最前 says its tick both ways, and its new
    // state once Return or Space has changed it and the menu has closed. (The menu key in the
    // search box opens the box's own menu, as in any edit box.)
    void theMoreMenuSaysItsItemsAndTheTick()
    {
        QVERIFY(reader_->press(u"F10"_s, u"刷新"_s));
        QVERIFY(reader_->press(u"Down"_s, u"置于最前 check box not checked"_s));
        QVERIFY(reader_->press(u"Return"_s, u"置于最前 check box checked"_s));
        QVERIFY(
            waitFor([&] { return reader_->heard().last() == u"置于最前 check box checked."_s; }));
        QVERIFY(reader_->press(u"F10"_s, u"刷新"_s));
        QVERIFY(reader_->press(u"Down"_s, u"置于最前 check box checked"_s));
        QVERIFY(reader_->press(u"space"_s, u"置于最前 check box not checked"_s));
        QVERIFY(reader_->press(u"F10"_s, u"刷新"_s));
        QVERIFY(reader_->press(u"Escape"_s, u"搜索 text"_s));
    }

    // The page as in a browser: Down and Up from line to line (the pieces shown side by side
    // read together), H and K to the next heading and link (Shift+H back), say all to the end.
    void thePageIsReadAsInABrowser()
    {
        QVERIFY(waitFor([&] { return reader_->heard().contains(u"搜索 text."_s); }));
        QVERIFY(reader_->press(u"shift+Tab"_s, u"Zandrel 迷你版 document web"_s));
        QVERIFY(reader_->press(u"Down"_s, u"首页 link"_s));
        QVERIFY2(waitFor([&] { return reader_->heard().last() == u"免费开店 link."_s; }),
            qPrintable(reader_->heard().join(u" | "_s)));
        const QList<std::pair<QString, QString>> steps { { u"Down"_s, u"今日热卖 heading"_s },
            { u"Down"_s, u"¥1299"_s }, { u"h"_s, u"会员中心 heading"_s },
            { u"k"_s, u"会员登录 link"_s }, { u"shift+h"_s, u"会员中心 heading"_s },
            { u"Up"_s, u"¥66"_s } };
        for (const auto &[key, words] : steps)
            QVERIFY2(reader_->press(key, words), qPrintable(key));
        // The line of a list item: its price, its badge and its link.
        const QStringList heard = reader_->heard();
        const qsizetype price = heard.lastIndexOf(u"¥1299"_s);
        QCOMPARE(heard.mid(price, 3),
            (QStringList { u"¥1299"_s, u"包邮"_s, u"全新国行智能手机 8G+128G 双卡双待 link."_s }));
        // From there to the end, the texts as well as the links and headings.
        const qsizetype before = reader_->heard().size();
        QVERIFY(reader_->press(u"KP_Add"_s, u"¥66"_s));
        QVERIFY(
            waitFor([&] { return reader_->heard().last() == u"新版迷你版客户端发布 link."_s; }));
        const QStringList all = reader_->heard().mid(before);
        for (const QString &piece : { u"经典文学套装 全 6 册 link."_s, u"会员中心 heading."_s,
                 u"QQ 在线客服 link."_s, u"交易公告 heading."_s })
            QVERIFY2(all.contains(piece), qPrintable(all.join(u" | "_s)));
        // A link reached so has the page's focus: Enter follows it.
        for (const auto &[key, words] :
            QList<std::pair<QString, QString>> { { u"shift+h"_s, u"交易公告 heading"_s },
                { u"shift+h"_s, u"会员中心 heading"_s }, { u"k"_s, u"会员登录 link"_s } })
            QVERIFY2(reader_->press(key, words), qPrintable(key));
        QVERIFY(xdotool({ u"key"_s, u"Return"_s }));
        QVERIFY(waitFor([&] { return !session_->openedAddresses().isEmpty(); }));
        QCOMPARE(session_->openedBeforeSentinel(), QStringList { baseUrl() + site_pages::kLogin });
    }

    // A refresh is said once the page is there, with what it has, as a browser says it.
    void aRefreshSaysThePageHasLoaded()
    {
        QVERIFY(waitFor([&] { return reader_->heard().contains(u"搜索 text."_s); }));
        QVERIFY(reader_->press(u"Tab"_s, u"搜索 push button"_s));
        QVERIFY(reader_->press(u"Tab"_s, u"刷新 push button"_s));
        QVERIFY(reader_->press(u"Return"_s, u"Finished loading Zandrel 迷你版."_s));
        QVERIFY(waitFor([&] {
            return reader_->heard().contains(u"Page has 3 headings, 21 unvisited links."_s);
        }));
    }

    // The error page is said once; a retry that fails again says nothing, and the mini page is
    // said when the site is back.
    void aFailedRetryIsNotSaidAgain()
    {
        QVERIFY(waitFor([&] { return reader_->heard().contains(u"搜索 text."_s); }));
        site_->stop();
        QVERIFY(reader_->press(u"Tab"_s, u"搜索 push button"_s));
        QVERIFY(reader_->press(u"Tab"_s, u"刷新 push button"_s));
        const QString errorPageLoaded = u"Finished loading 无法打开页面."_s;
        QVERIFY(reader_->press(u"Return"_s, errorPageLoaded));
        // Past the first two pauses, the second one's retry included.
        QTest::qWait(3 * NetworkRetry::kFirstPauseMs + 1000);
        QCOMPARE(reader_->heard().count(errorPageLoaded), 1);
        QVERIFY(site_->start());
        QVERIFY(waitFor(
            [&] { return reader_->heard().contains(u"Finished loading Zandrel 迷你版."_s); },
            4 * NetworkRetry::kFirstPauseMs + kDeadlineMs));
        QCOMPARE(reader_->heard().count(errorPageLoaded), 1);
    }

    // The About window from the menu: its link has the focus, Enter opens it, Escape closes the
    // window.
    void theAboutWindowIsUsedFromTheKeyboard()
    {
        QVERIFY(reader_->press(u"F10"_s, u"刷新"_s));
        for (const QString &item :
            { u"置于最前"_s, u"反馈信息"_s, u"访问官方网站"_s, u"关于我们"_s })
            QVERIFY(reader_->press(u"Down"_s, item));
        QString home = baseUrl();
        home.chop(1); // the site's home as the link shows it and opens it
        // A dialog, read whole as it opens: its owner notice and version, then its link, once.
        QVERIFY(
            reader_->press(u"Return"_s, u"关于我们 dialog Zandrel 迷你版 版权所有 版本:1.0.0."_s));
        QVERIFY(waitFor([&] { return reader_->heard().contains(home + u" link."_s); }));
        QVERIFY(xdotool({ u"key"_s, u"Return"_s }));
        QVERIFY(waitFor([&] { return !session_->openedAddresses().isEmpty(); }));
        QCOMPARE(session_->openedBeforeSentinel(), QStringList { home });
        QVERIFY(reader_->press(u"Escape"_s, u"Zandrel迷你版 frame"_s));
        QVERIFY(waitFor([&] { return x11_.shownWindowNamed(u"关于我们"_s, client_->pid()) == 0; }));
        QCOMPARE(reader_->heard().filter(home).size(), 1);
    }

    // Moving the caret by word, as Orca follows it, asks the search box for the text around
    // each offset by word: every question is answered, each step is said, and the window still
    // takes keys afterwards.
    void theCaretMovesByWordAndTheWindowStillAnswers_data()
    {
        QTest::addColumn<QString>("typed");
        // xdotool's keys, each with the start of what Orca says after it.
        QTest::addColumn<QList<std::pair<QString, QString>>>("steps");
        QTest::newRow("Home, Ctrl+Right")
            << u"phone"_s
            << QList<std::pair<QString, QString>> { { u"Home"_s, u"p"_s },
                   { u"ctrl+Right"_s, u"phone"_s } };
        QTest::newRow("Ctrl+Left twice")
            << u"phone call"_s
            << QList<std::pair<QString, QString>> { { u"ctrl+Left"_s, u"call"_s },
                   { u"ctrl+Left"_s, u"phone"_s } };
        QTest::newRow("Chinese, Left, Home")
            << u"买手机"_s
            << QList<std::pair<QString, QString>> { { u"Left"_s, u"机"_s },
                   { u"Home"_s, u"买"_s } };
    }
    void theCaretMovesByWordAndTheWindowStillAnswers()
    {
        QFETCH(QString, typed);
        using Steps = QList<std::pair<QString, QString>>;
        QFETCH(Steps, steps);
        // Orca follows the caret of the control it knows has the focus.
        QVERIFY(waitFor([&] { return reader_->heard().contains(u"搜索 text."_s); }));
        QVERIFY(xdotool({ u"type"_s, u"--delay"_s, u"60"_s, typed }));
        QVERIFY(waitFor([&] { return bus_->pieces(u"搜索"_s).value(0) == typed; }));
        for (const auto &[key, words] : steps)
            QVERIFY2(reader_->press(key, words), qPrintable(key));
        QVERIFY(reader_->press(u"x"_s, u"x"_s));
        QVERIFY(waitFor([&] { return bus_->pieces(u"搜索"_s).value(0).contains(u'x'); }));
    }

private:
    std::unique_ptr<AccessibilityBus> bus_;
    std::unique_ptr<ScreenReader> reader_;
};

QTEST_GUILESS_MAIN(TestScreenReader)
#include "tst_screen_reader.moc"
