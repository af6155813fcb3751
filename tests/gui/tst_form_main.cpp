// The main window in-process, on a real display with a window manager and a tray.
#include "GuiTest.h"
#include "MenuCaptions.h"
#include "SkinnedFrame.h"
#include "TestSupport.h"
#include "UnitMain.h"
#include "X11Probe.h"
#include "components/TEmbeddedWB.h"
#include "components/TRzBmpButton.h"
#include "components/TTrayIcon.h"
#include "components/TsEdit.h"
#include "components/TsTitleBar.h"
#include "components/TsfFlashPlayer.h"
#include "content/SiteAddresses.h"
#include "content/SiteSearch.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;

// Drives the main form as a live window and checks its creation, layout, focus order, tray and
// close behaviour, stay-on-top state, menus and search. One demo site is started for the whole
// run, while init() builds a fresh form before every test function and data row, and cleanup()
// destroys it. Addresses the form opens land in browser_, and page completions land in completed_,
// so tests read results from those two instead of from a real browser. Tests that depend on the
// native window call showCentred() and wait for exposure before they look at it. Those about
// reloading first wait for the mini page to settle, then count load starts.
class TestFormMain : public QObject {
    Q_OBJECT
private slots:
    // A failure here makes Qt Test skip the test functions, which would otherwise wait for pages
    // that cannot arrive.
    void initTestCase() { QVERIFY(site_.start()); }
    void init()
    {
        // The recorder outlives the form, so addresses from the previous test or data row would
        // otherwise be counted in this one.
        browser_.opened.clear();
        form_ = std::make_unique<TFormMain>(browser_);
        // Attached before the test body runs, so that first() is the earliest completion seen for
        // this form and last() the most recent.
        completed_
            = std::make_unique<QSignalSpy>(form_->EmbeddedWB1, &TEmbeddedWB::DocumentComplete);
    }
    void cleanup()
    {
        // Reverse order of init(): the spy watches a control of the form, so it goes first.
        completed_.reset();
        form_.reset();
    }

    void creationStepsBeforeTheFirstShow()
    {
        QVERIFY(!form_->isVisible());
        QCOMPARE(form_->windowTitle(), u"Zandrel迷你版"_s);
        // The icon is in the notification area before the window is shown.
        QVERIFY(form_->TrayIcon1->isVisible());
        // Docking is agreed with the tray asynchronously, so this polls instead of checking once.
        QVERIFY(test_support::waitFor([&] { return form_->TrayIcon1->isInNotificationArea(); }));
        // Checked again because the wait ran the event loop, where a postponed show would have
        // taken effect.
        QVERIFY(!form_->isVisible());
        QCOMPARE(form_->TrayIcon1->hint(), u"Zandrel迷你版"_s);
        QVERIFY2(form_->sEditSearch->text().isEmpty(), "the stored text is replaced");
        QVERIFY(test_support::waitFor([&] { return !completed_->isEmpty(); }));
        QVERIFY(completed_->first().first().toString().endsWith(u"/Res/loading.html"_s));
        QVERIFY(!form_->N2->isChecked());
    }

    void layout_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("bounds");
        // Bounds are relative to the control's parent. The pane ends at 30 + 394 = 424, one pixel
        // short of the 425 high client area. The search box ends at 540 + 100 = 640, so its button
        // at 639 overlaps it by one pixel. The 280 wide player has 210 on both sides, which
        // centres it in 700.
        QTest::newRow("EmbeddedWB1") << u"EmbeddedWB1"_s << QRect(0, 30, 700, 394);
        QTest::newRow("sEditSearch") << u"sEditSearch"_s << QRect(540, 0, 100, 22);
        QTest::newRow("RzBmpButtonSearch") << u"RzBmpButtonSearch"_s << QRect(639, 0, 21, 22);
        QTest::newRow("RzBmpButtonRefresh") << u"RzBmpButtonRefresh"_s << QRect(669, 0, 22, 22);
        QTest::newRow("sfFlashPlayer1 (placed by the paint)")
            << u"sfFlashPlayer1"_s << QRect(210, 0, 280, 20);
    }
    void layout()
    {
        QFETCH(QString, control);
        QFETCH(QRect, bounds);
        form_->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        // Inside the skin's border: the title bar (tall enough for the title image), and below it
        // the client area.
        const QMargins frame = test_support::skinnedFrame(true);
        QCOMPARE(form_->size(), QSize(700, 425).grownBy(frame));
        QCOMPARE(form_->clientArea()->geometry(), QRect(frame.left(), frame.top(), 700, 425));
        // The left border's width serves as the top border's height too. With a left margin of 4
        // and a top margin of 30, for example, the bar starts at (4, 4), is 26 high and ends at
        // 30, where the client area begins.
        QCOMPARE(form_->sTitleBar1->geometry(),
            QRect(frame.left(), frame.left(), 700, frame.top() - frame.left()));
        QCOMPARE(form_->minimumSize(), form_->maximumSize()); // the user cannot resize it
        // Every name used in layout_data() needs an entry here: value() returns a null pointer for
        // an unknown key, and the comparison dereferences it.
        const QHash<QString, QWidget *> controls { { u"EmbeddedWB1"_s, form_->EmbeddedWB1 },
            { u"sEditSearch"_s, form_->sEditSearch },
            { u"RzBmpButtonSearch"_s, form_->RzBmpButtonSearch },
            { u"RzBmpButtonRefresh"_s, form_->RzBmpButtonRefresh },
            { u"sfFlashPlayer1"_s, form_->sfFlashPlayer1 } };
        // Retried because a control placed by the paint may reach its bounds only after the window
        // is exposed.
        QTRY_COMPARE(controls.value(control)->geometry(), bounds);
    }

    void tabOrderRunsPaneSearchBoxSearchRefresh()
    {
        // The pane's own inner widgets sit in the chain too; the form's controls keep their order.
        const QList<QWidget *> controls { form_->EmbeddedWB1, form_->sEditSearch,
            form_->RzBmpButtonSearch, form_->RzBmpButtonRefresh };
        QList<QWidget *> order;
        QWidget *widget = form_->EmbeddedWB1;
        // The focus chain is a ring, so the walk ends on returning to the pane. Testing at the
        // bottom lets the pane itself be collected first. If a control is missing from the chain,
        // the list comes out short and the comparison fails.
        do {
            if (controls.contains(widget))
                order.append(widget);
            widget = widget->nextInFocusChain();
        } while (widget != form_->EmbeddedWB1 && order.size() < controls.size());
        QCOMPARE(order, controls);
    }

    void closingTheShownWindowHidesItAndKeepsThePage()
    {
        form_->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        QVERIFY(showsTheMiniPage());
        // Created only once the mini page is at rest, so the loads of startup are not counted and
        // a single reload would show.
        QSignalSpy starts(form_->EmbeddedWB1, &QWebEngineView::loadStarted);

        QVERIFY(!form_->close()); // the close request is refused...
        QVERIFY(!form_->isVisible()); // ...and the window hides
        QVERIFY(form_->TrayIcon1->isVisible());
        // Emitting the signal runs the form's own handler without needing a mouse click in the
        // notification area.
        emit form_->TrayIcon1->Click(std::nullopt);
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        QCOMPARE(form_->EmbeddedWB1->url().toString(), FrameUrl);
        QCOMPARE(starts.count(), 0);
    }

    void trayClickShowsAMinimizedHiddenWindowNormal()
    {
        form_->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        form_->showMinimized();
        QTRY_VERIFY(form_->isMinimized());
        form_->close(); // hidden while minimized
        QTRY_VERIFY(!form_->isVisible());
        emit form_->TrayIcon1->Click(std::nullopt);
        // Waits for activation, not just exposure: the window must come back with the focus.
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        QVERIFY(!form_->isMinimized());
    }

    void stayOnTopChangesTheExistingWindow()
    {
        form_->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        // Reads the id afresh on each call, since the native window may be replaced; "before"
        // keeps the first one for comparison.
        const auto nativeWindow
            = [this] { return X11Probe::Window(form_->windowHandle()->winId()); };
        const X11Probe::Window before = nativeWindow();
        QVERIFY(showsTheMiniPage());
        QSignalSpy starts(form_->EmbeddedWB1, &QWebEngineView::loadStarted);
        X11Probe x11;
        QVERIFY(x11.isConnected());

        form_->ToggleStayOnTop();
        QVERIFY(form_->N2->isChecked());
        // The window manager updates this property in its own time, hence the retry. Asking about
        // the old id also shows that the state reached the window already on screen.
        QTRY_VERIFY(x11.netWmState(before).contains(u"_NET_WM_STATE_ABOVE"_s));
        QCOMPARE(nativeWindow(), before); // changed in place, while it is shown

        // It outlasts hiding and showing. (Qt gives the window a new X id when it next hides,
        // so that every window manager reads the new state at the map; nothing is reloaded.)
        form_->close();
        QTRY_VERIFY(!form_->isVisible());
        form_->ShowMainPanel();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        // Must use the current id, because the one in "before" may no longer exist after the hide.
        QTRY_VERIFY(x11.netWmState(nativeWindow()).contains(u"_NET_WM_STATE_ABOVE"_s));

        form_->ToggleStayOnTop();
        QVERIFY(!form_->N2->isChecked());
        QVERIFY(!(form_->windowFlags() & Qt::WindowStaysOnTopHint));
        QTRY_VERIFY(!x11.netWmState(nativeWindow()).contains(u"_NET_WM_STATE_ABOVE"_s));
        // Covers both toggles as well as the hide and show between them.
        QCOMPARE(starts.count(), 0);
        QCOMPARE(form_->EmbeddedWB1->url().toString(), FrameUrl);
    }

    // A checkable QAction flips its own tick when triggered. If the toggle flipped it a second
    // time, the two would cancel out and the first check after trigger() would fail.
    void stayOnTopItemIsTickedByTheToggleAlone()
    {
        form_->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        // Chosen from the menu: once ticked and on top, twice neither.
        form_->N2->trigger();
        QVERIFY(form_->N2->isChecked());
        QVERIFY(form_->windowFlags() & Qt::WindowStaysOnTopHint);
        form_->N2->trigger();
        QVERIFY(!form_->N2->isChecked());
        QVERIFY(!(form_->windowFlags() & Qt::WindowStaysOnTopHint));
    }

    void menusHoldTheirItemsInOrder()
    {
        // Separators become "-", so their positions are compared along with the texts.
        const auto captions = [](QMenu *menu) {
            QStringList texts;
            for (QAction *action : menu->actions())
                texts << (action->isSeparator() ? u"-"_s : action->text());
            return texts;
        };
        // The table the tests choose items by (tests/support/MenuCaptions.h).
        QCOMPARE(captions(form_->PopupMenuMore), test_support::menus::kMore);
        QCOMPARE(captions(form_->PopupMenuTrayIcon), test_support::menus::kTray);
        QCOMPARE(captions(form_->N11->menu()), test_support::menus::kRelatedSites);
        // Images beside 刷新 and the tray's 关于我们 only; no shortcuts anywhere.
        for (QMenu *menu : { form_->PopupMenuMore, form_->PopupMenuTrayIcon, form_->N11->menu() }) {
            for (QAction *action : menu->actions()) {
                // Both sides are booleans: for N1 the icon must not be null (false) and "action !=
                // N1" is false too, while for an ordinary item both are true.
                QCOMPARE(
                    action->icon().isNull(), action != form_->N1 && action != form_->PMTIAbout);
                QVERIFY(action->shortcut().isEmpty());
            }
        }
    }

    void searchButtonOpensTheSearchPage_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("searches");
        QTest::newRow("click") << u"click"_s << 1;
        QTest::newRow("two clicks, two searches") << u"two clicks"_s << 2;
        QTest::newRow("Enter on the button") << u"enter"_s << 1;
        QTest::newRow("Space on the button") << u"space"_s << 1;
        QTest::newRow("Enter in the box starts none") << u"enter in box"_s << 0;
        QTest::newRow("press, then release elsewhere") << u"drag off"_s << 0;
    }
    void searchButtonOpensTheSearchPage()
    {
        QFETCH(QString, how);
        QFETCH(int, searches);
        form_->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        // The text holds Chinese characters, a space and a plus sign, which are each encoded
        // differently in the address.
        form_->sEditSearch->setText(u"手机 a+b"_s);
        TRzBmpButton *button = form_->RzBmpButtonSearch;
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        if (how == u"click") {
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (how == u"two clicks") {
            QTest::mouseClick(button, Qt::LeftButton);
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (how == u"enter") {
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Return);
        } else if (how == u"space") {
            button->setFocus();
            QTest::keyPress(button, Qt::Key_Space);
            QCOMPARE(browser_.opened.size(), 0); // not on the press...
            QTest::keyRelease(button, Qt::Key_Space); // ...on the release
        } else if (how == u"enter in box") {
            form_->sEditSearch->setFocus();
            QTest::keyClick(form_->sEditSearch, Qt::Key_Return);
        } else {
            // Any "how" not matched above lands here, so a new data row needs its own branch. The
            // release at x = -20 lies left of the button, which must cancel the click.
            QTest::mousePress(button, Qt::LeftButton);
            QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-20, 5));
        }
        // Each Chinese character becomes three escaped UTF-8 bytes, the space becomes "+", and the
        // typed plus becomes "%2B" so that it cannot be read as a space.
        const QString address = BaseUrl + site_pages::kSearch + u"%E6%89%8B%E6%9C%BA+a%2Bb"_s;
        // Builds a list of "searches" copies of the address; with 0 it is empty, so nothing may
        // have been opened.
        QCOMPARE(browser_.opened, QStringList(searches, address));
        QCOMPARE(form_->sEditSearch->text(), u"手机 a+b"_s); // the text stays
    }

    void emptyBoxStillSearches()
    {
        // The form is not shown here: QTest sends the click straight to the button. The box is
        // still empty, so the address is the bare prefix.
        QTest::mouseClick(form_->RzBmpButtonSearch, Qt::LeftButton);
        QCOMPARE(browser_.opened, QStringList { BaseUrl + site_pages::kSearch });
    }

    void aHugePasteKeepsTheSearchWithinItsBound()
    {
        form_->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        // Ten megabytes pasted: the box keeps what can go into an address, at once.
        QApplication::clipboard()->setText(QString(10'000'000, u'手'));
        form_->sEditSearch->setFocus();
        QTest::keyClick(form_->sEditSearch, Qt::Key_V, Qt::ControlModifier);
        // A character takes at least one place in the address, so text beyond this length could
        // never fit.
        QCOMPARE(form_->sEditSearch->text().size(), kMaxSearchAddressLength);
        QTest::mouseClick(form_->RzBmpButtonSearch, Qt::LeftButton);
        QCOMPARE(browser_.opened.size(), 1);
        const QString address = browser_.opened.first();
        QVERIFY(address.size() <= kMaxSearchAddressLength);
        // Whole characters only: each is nine characters of the address.
        const QString prefix = BaseUrl + site_pages::kSearch;
        QVERIFY(address.startsWith(prefix));
        // One such character is three UTF-8 bytes, each written as "%XX", so 3 × 3 = 9. A
        // remainder would mean the address was cut inside a character.
        QCOMPARE((address.size() - prefix.size()) % 9, 0);
        QVERIFY(address.endsWith(u"%E6%89%8B"_s));
    }

private:
    // The pane has come to rest on the mini page, after the loading page.
    bool showsTheMiniPage()
    {
        // The emptiness test must come first, as last() needs an entry. Looking at the last
        // completion skips the loading page, and isLoading() rules out a load still under way.
        return test_support::waitFor([&] {
            return !completed_->isEmpty() && completed_->last().first().toString() == FrameUrl
                && !form_->EmbeddedWB1->page()->isLoading();
        });
    }

    // Members are destroyed in reverse order, so the site and the recorder handed to the form both
    // outlive it.
    test_support::DemoSite site_;
    RecordingBrowser browser_;
    std::unique_ptr<TFormMain> form_;
    std::unique_ptr<QSignalSpy> completed_;
};

ZANDREL_GUI_TEST_MAIN(TestFormMain)
#include "tst_form_main.moc"
