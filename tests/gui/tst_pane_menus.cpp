// The web pane's context menus and keys, and Qt's own texts, in the user's language: the real
// engine against the demo site, the menus opened with the real pointer and keys. Run once in
// Chinese (zh_CN) and once in English (en_US): the captions the engine and Qt give come from
// Qt's translations, the client's own are Chinese in both.
#include "GuiTest.h"
#include "TestSupport.h"
#include "UnitMain.h"
#include "components/OtherProgramQuestion.h"
#include "components/TEmbeddedWB.h"
#include "components/TsEdit.h"
#include "content/SiteAddresses.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QWebEnginePage>

#include <optional>

using namespace Qt::StringLiterals;
using namespace test_support;

namespace {

// Goes by the default locale, so the language the run is started in decides which captions the
// tests expect. The same locale names the screenshots.
bool inChinese()
{
    return QLocale().language() == QLocale::Chinese;
}

// A caption in the language of this run.
QString caption(const char16_t *chinese, const char16_t *english)
{
    // Both texts must end in a null character, as u"" literals do, since no length is passed. In
    // the en_US run caption(u"后退", u"Back") gives "Back".
    return QString::fromUtf16(inChinese() ? chinese : english);
}

// The shown items of a menu, enabled ones as they are, disabled ones in brackets.
QStringList itemsOf(const QMenu *menu)
{
    // Turns a menu into a list that one comparison can check for captions, order and enabled state
    // together. On the mini page's successor, with nothing to go forward to, the English run gives
    // "Back", "[Forward]", "Reload", "Select all".
    QStringList items;
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        // The text is taken raw, with the "&" of a mnemonic and any shortcut after a tab, so a
        // disabled entry can read "[&Undo" followed by a tab, the shortcut and "]". The search box
        // test relies on this form.
        items << (action->isEnabled() ? action->text() : u"["_s + action->text() + u']');
    }
    return items;
}

} // namespace

// The tests share one demo site and one recording browser but get a new window each, opened on
// test/menus.html. Most are driven by data rows: a row names an element or keys, perhaps a script
// to run first, and the result to look for. Clicks and keys go through the real pointer and
// keyboard, and scripts serve to prepare the page and read it back.
class TestPaneMenus : public QObject {
    Q_OBJECT
private slots:
    // Started once for the whole run, so its log keeps growing from test to test. Tests that count
    // requests compare with a count taken beforehand.
    void initTestCase() { QVERIFY(site_.start()); }

    // The order matters: the mini page must complete before the test page is opened, so that the
    // history holds two entries with the second one current. That is why Back is enabled and
    // Forward disabled at the start of each test.
    void init()
    {
        // The recorder outlives the window, so addresses left by the test before would otherwise
        // count as opened by this one.
        browser_.opened.clear();
        form_ = std::make_unique<TFormMain>(browser_);
        completed_ = std::make_unique<CompletedDocuments>(form_->EmbeddedWB1);
        form_->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        QVERIFY(completed_->waitUntil(FrameUrl));
        form_->activateWindow();
        // Keys sent by xdotool go to the window that has the focus, so the tests wait until this
        // one is active.
        QVERIFY(waitFor([&] { return form_->isActiveWindow(); }));
        QVERIFY(openPage(u"test/menus.html"_s));
    }
    // Also runs after a failed check, when a menu may still be open or a button held. The popup is
    // closed first, and the document recorder goes before the window whose pane it was given.
    void cleanup()
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        releasePointerButtons();
        completed_.reset();
        form_.reset();
    }

    // Each menu offers what works there, and nothing else.
    void eachMenuOffersWhatWorksThere_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("before"); // a script run first
        QTest::addColumn<QStringList>("items");
        const QString back = caption(u"后退", u"Back"), forward = caption(u"前进", u"Forward"),
                      reload = caption(u"重新加载", u"Reload"),
                      selectAll = caption(u"全选", u"Select all"), copy = caption(u"复制", u"Copy"),
                      copyLink = caption(u"复制链接地址", u"Copy link address");
        const QString openLink = u"在浏览器中打开链接"_s;
        // Back to the mini page; nothing to go forward to.
        QTest::newRow("the page") << u"text"_s << QString()
                                  << QStringList { back, u"["_s + forward + u']', reload,
                                         selectAll };
        QTest::newRow("the page, a selection in it")
            << u"text"_s << u"getSelection().selectAllChildren(document.getElementById('text'))"_s
            << QStringList { copy, back, u"["_s + forward + u']', reload, selectAll };
        QTest::newRow("a link") << u"link"_s << QString() << QStringList { openLink, copyLink };
        QTest::newRow("a link to another program")
            << u"program-link"_s << QString() << QStringList { openLink, copyLink };
        // It can leave for no program: there is nothing to open it in.
        QTest::newRow("a link that only runs a script")
            << u"script-link"_s << QString() << QStringList { copyLink };
        QTest::newRow("an image") << u"image"_s << QString()
                                  << QStringList { caption(u"复制图片", u"Copy image") };
        // Nothing selected in it, nothing done yet: nothing to cut, copy or undo.
        QTest::newRow("an edit field")
            << u"field"_s << u"document.getElementById('field').blur()"_s
            << QStringList { u"["_s + caption(u"撤销", u"Undo") + u']',
                   u"["_s + caption(u"重做", u"Redo") + u']',
                   u"["_s + caption(u"剪切", u"Cut") + u']', u"["_s + copy + u']',
                   caption(u"粘贴", u"Paste"), selectAll };
    }
    void eachMenuOffersWhatWorksThere()
    {
        QFETCH(QString, element);
        QFETCH(QString, before);
        QFETCH(QStringList, items);
        // Paste is expected enabled in the edit field's menu, which needs text on the clipboard.
        QGuiApplication::clipboard()->setText(u"手机"_s); // something to paste
        // The script has to run before the right click, because the menu's items depend on the
        // selection and focus at the moment it opens.
        if (!before.isEmpty())
            QVERIFY(run(before));
        QMenu *menu = openMenuOn(element);
        QVERIFY(menu);
        QCOMPARE(itemsOf(menu), items);
        // The row's name becomes part of the file name: "a link" in the Chinese run gives
        // "pane-menu-zh_CN-a-link". The picture comes after the comparison, so a row that fails
        // there leaves none.
        saveScreenshot(menu,
            u"pane-menu-%1-%2"_s.arg(QLocale().name(),
                QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')));
    }

    // What each item does, chosen with the real pointer.
    void eachItemDoesWhatItSays_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("item");
        // The first word picks the check to make and the rest is the value expected: "opened" and
        // an address, "clipboard" and a text, "page" and an address. "image" and "reloaded" stand
        // alone.
        QTest::addColumn<QString>("outcome"); // what the test looks for afterwards
        const QString link = BaseUrl + u"promo/?from=menu"_s;
        QTest::newRow("open a link in the browser")
            << u"link"_s << QString() << u"在浏览器中打开链接"_s << u"opened "_s + link;
        QTest::newRow("copy a link's address")
            << u"link"_s << QString() << caption(u"复制链接地址", u"Copy link address")
            << u"clipboard "_s + link;
        QTest::newRow("copy an image")
            << u"image"_s << QString() << caption(u"复制图片", u"Copy image") << u"image"_s;
        QTest::newRow("select all of the page")
            << u"text"_s << QString() << caption(u"全选", u"Select all")
            << u"selection 今日热卖 Today's offers"_s;
        QTest::newRow("copy the selection")
            << u"text"_s << u"getSelection().selectAllChildren(document.getElementById('text'))"_s
            << caption(u"复制", u"Copy") << u"clipboard 今日热卖 Today's offers"_s;
        QTest::newRow("back") << u"text"_s << QString() << caption(u"后退", u"Back")
                              << u"page "_s + FrameUrl;
        // The element is empty because this menu is opened on the mini page, after going back, and
        // not on the test page whose ids the other rows use. The click then goes to a fixed empty
        // spot.
        QTest::newRow("forward") << QString() << u"history.back()"_s << caption(u"前进", u"Forward")
                                 << u"page "_s + BaseUrl + u"test/menus.html"_s;
        QTest::newRow("reload") << u"text"_s << QString() << caption(u"重新加载", u"Reload")
                                << u"reloaded"_s;
        const QString selectField = u"document.getElementById('field').select()"_s;
        // The two spaces are meant: they enclose an empty value, since the field has nothing left
        // after the cut. Split at spaces, this reads "field", "", "clipboard", "phone".
        QTest::newRow("cut in a field")
            << u"field"_s << selectField << caption(u"剪切", u"Cut") << u"field  clipboard phone"_s;
        QTest::newRow("copy in a field") << u"field"_s << selectField << caption(u"复制", u"Copy")
                                         << u"field phone clipboard phone"_s;
        // The field's whole text is selected first, so the pasted text replaces "phone" instead of
        // joining it.
        QTest::newRow("paste in a field") << u"field"_s << selectField << caption(u"粘贴", u"Paste")
                                          << u"field 手机 clipboard 手机"_s;
        // insertText is an edit the engine can undo, which setting the field's value from a script
        // is not. Undo must bring "phone" back and leave the clipboard as the test filled it.
        QTest::newRow("undo in a field")
            << u"field"_s
            << u"(() => { const f = document.getElementById('field'); f.focus();"
               " f.select(); document.execCommand('insertText', false, 'laptop');"
               " })()"_s
            << caption(u"撤销", u"Undo") << u"field phone clipboard 手机"_s;
        QTest::newRow("select all of a field")
            << u"field"_s << QString() << caption(u"全选", u"Select all") << u"selected phone"_s;
    }
    void eachItemDoesWhatItSays()
    {
        QFETCH(QString, element);
        QFETCH(QString, before);
        QFETCH(QString, item);
        QFETCH(QString, outcome);
        QGuiApplication::clipboard()->setText(u"手机"_s);
        // Only the Forward row has this outcome. Its script leaves the page, so the mini page must
        // have completed before the menu is opened, or the click could land on the page being
        // left.
        if (outcome == u"page "_s + BaseUrl + u"test/menus.html"_s) {
            // Somewhere to go forward to: the page again, after the mini page.
            completed_->clear();
            QVERIFY(run(before));
            QVERIFY(completed_->waitUntil(FrameUrl));
        } else if (!before.isEmpty()) {
            QVERIFY(run(before));
        }
        // Taken before the item is chosen: with 4 such lines in the log now, a reload must make it
        // 5.
        const qsizetype loads = site_.log().count(u"GET /test/menus.html 200"_s);
        QMenu *menu = openMenuOn(element);
        QVERIFY(menu);
        // Forgets the loads that led up to the menu, so that a "page" outcome is met only by a
        // load that follows the choice.
        completed_->clear();
        QVERIFY(chooseItem(menu, item));
        // Everything after the first space, later spaces included: "clipboard 今日热卖 Today's offers"
        // gives "今日热卖 Today's offers". An outcome of one word gives an empty string.
        const QString expected = outcome.section(u' ', 1);
        if (outcome.startsWith(u"opened ")) {
            QVERIFY(waitFor([&] { return !browser_.opened.isEmpty(); }));
            QCOMPARE(browser_.opened, QStringList { expected });
        } else if (outcome.startsWith(u"clipboard ")) {
            QVERIFY(waitFor([&] { return QGuiApplication::clipboard()->text() == expected; }));
        } else if (outcome == u"image") {
            // The clipboard held plain text until now, so an image on it can only have come from
            // the menu item.
            QVERIFY(waitFor([&] { return !QGuiApplication::clipboard()->image().isNull(); }));
            const QImage copied = QGuiApplication::clipboard()->image();
            // The picture is three pixels wide, red at the left end and blue at the right.
            // Checking size and both ends shows that it came over whole, unscaled and the right
            // way round.
            QCOMPARE(copied.size(), QSize(3, 1));
            QCOMPARE(copied.pixel(0, 0), qRgb(255, 0, 0));
            QCOMPARE(copied.pixel(2, 0), qRgb(0, 0, 255));
        } else if (outcome.startsWith(u"selection ")) {
            QVariant selected;
            QVERIFY(waitFor([&] {
                // Contains, not equals: Select all takes in the whole page, and the expected text
                // is only one part of it.
                return run(u"getSelection().toString()"_s, &selected)
                    && selected.toString().contains(expected);
            }));
        } else if (outcome.startsWith(u"page ")) {
            QVERIFY(completed_->waitUntil(expected));
        } else if (outcome == u"reloaded") {
            QVERIFY(waitFor(
                [&] { return site_.log().count(u"GET /test/menus.html 200"_s) == loads + 1; }));
        } else if (outcome.startsWith(u"field ")) {
            // The value is the second word and the clipboard text starts at the fourth: "field 手机
            // clipboard 手机" gives 手机 for both. Neither value may hold a space, or the positions
            // shift.
            const QString value = outcome.section(u' ', 1, 1);
            const QString clipboard = outcome.section(u' ', 3);
            QVariant field;
            QVERIFY(waitFor([&] {
                return run(u"document.getElementById('field').value"_s, &field)
                    && field.toString() == value;
            }));
            QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
        } else if (outcome.startsWith(u"selected ")) {
            QVariant selected;
            QVERIFY(waitFor([&] {
                // The field's own selection is read through its start and end offsets. For "phone"
                // wholly selected these are 0 and 5, and the substring is the full word.
                return run(u"(() => { const f = document.getElementById('field');"
                           " return f.value.substring(f.selectionStart, f.selectionEnd); })()"_s,
                           &selected)
                    && selected.toString() == expected;
            }));
        } else {
            // A mistyped outcome in a data row fails here instead of passing with nothing checked.
            QFAIL("no such outcome");
        }
        // Holds for each row: the item that opens a link must have reached the browser, and no
        // other item may have.
        QCOMPARE(browser_.opened.isEmpty(), !outcome.startsWith(u"opened "));
    }

    // The keys a browser's page has, with the focus in the pane.
    void keysDoWhatTheySay_data()
    {
        QTest::addColumn<QString>("keys"); // xdotool's names
        QTest::addColumn<QString>("outcome");
        // The words after "reloaded" are what the page's cache-control element must read after the
        // key. max-age=0 lets a cache answer once it has checked with the server, while no-cache
        // marks the stronger reload.
        QTest::newRow("F5 reloads") << u"F5"_s << u"reloaded max-age=0"_s;
        QTest::newRow("Ctrl+R reloads") << u"ctrl+r"_s << u"reloaded max-age=0"_s;
        QTest::newRow("Ctrl+F5 reloads past the caches") << u"ctrl+F5"_s << u"reloaded no-cache"_s;
        QTest::newRow("Ctrl+Shift+R reloads past the caches")
            << u"ctrl+shift+r"_s << u"reloaded no-cache"_s;
        QTest::newRow("Alt+Left goes back") << u"alt+Left"_s << u"back"_s;
        QTest::newRow("Alt+Right goes forward") << u"alt+Right"_s << u"forward"_s;
        QTest::newRow("the menu key opens the focused link's menu") << u"Menu"_s << u"menu"_s;
        QTest::newRow("Shift+F10 opens the focused link's menu") << u"shift+F10"_s << u"menu"_s;
    }
    void keysDoWhatTheySay()
    {
        QFETCH(QString, keys);
        QFETCH(QString, outcome);
        const QString asked = BaseUrl + u"test/asked.html"_s;
        // Adds a third history entry after the mini page and test/menus.html, so going back from
        // here leads to test/menus.html.
        QVERIFY(openPage(u"test/asked.html"_s));
        QVERIFY(giveThePaneTheFocus());
        if (outcome == u"menu") {
            QVERIFY(openPage(u"test/menus.html"_s));
            QVERIFY(giveThePaneTheFocus());
            // Comes after the click that gives the pane the focus, since a click on an empty spot
            // would take the focus off the link again.
            QVERIFY(run(u"document.getElementById('link').focus()"_s));
        } else if (outcome == u"forward") {
            // Somewhere to go forward to: back on the page before, by the page's own script.
            completed_->clear();
            QVERIFY(run(u"history.back()"_s));
            // Waits on the address and not on a completed document, because a page brought back
            // from the engine's cache may report no load.
            QVERIFY(waitFor([&] {
                return form_->EmbeddedWB1->url().toString() == BaseUrl + u"test/menus.html"_s;
            }));
            QVERIFY(giveThePaneTheFocus());
        }
        // The text of the "load" element tells one load of test/asked.html from the next, so a
        // change in it proves a reload. The other outcomes do not use it.
        const QVariant loadsBefore = pageText(u"load"_s);
        completed_->clear();
        // For Ctrl+F5 the arguments are key, --delay, 300, ctrl+F5. Splitting at spaces would let
        // a row send several keys in turn.
        QVERIFY(xdotool(QStringList { u"key"_s, u"--delay"_s, u"300"_s } + keys.split(u' ')));
        if (outcome.startsWith(u"reloaded ")) {
            QVERIFY(waitFor([&] {
                const QVariant loads = pageText(u"load"_s);
                // While the page is being replaced the element may be missing, which gives an
                // invalid value. Without the first check that would pass for a changed one.
                return loads.isValid() && loads != loadsBefore;
            }));
            QCOMPARE(pageText(u"cache-control"_s).toString(), outcome.section(u' ', 1));
            QCOMPARE(form_->EmbeddedWB1->url().toString(), asked);
        } else if (outcome == u"back") {
            QVERIFY(completed_->waitUntil(BaseUrl + u"test/menus.html"_s));
        } else if (outcome == u"forward") {
            // (From the engine's back-forward cache: it reports no load of its own.)
            QVERIFY(waitFor([&] {
                return form_->EmbeddedWB1->url().toString() == asked
                    && pageText(u"cache-control"_s).isValid();
            }));
        } else {
            QVERIFY(waitFor([&] {
                const QMenu *menu = form_->EmbeddedWB1->contextMenu();
                return menu && menu->isVisible();
            }));
            // The link's items; and Copy where the engine has selected the link's text for a menu
            // from the keyboard, which it does at times.
            const QStringList items = itemsOf(form_->EmbeddedWB1->contextMenu());
            // Disabled items would carry brackets, so this also checks that both link items can be
            // used.
            QCOMPARE(items.mid(0, 2),
                (QStringList {
                    u"在浏览器中打开链接"_s, caption(u"复制链接地址", u"Copy link address") }));
            QVERIFY2(items.size() == 2
                    || (items.size() == 3 && items.last() == caption(u"复制", u"Copy")),
                qPrintable(items.join(u", ")));
            QCOMPARE(form_->PopupMenuMore->isVisible(), false); // not the window's own menu
        }
    }

    // The error page stands for the page that failed: reloading it is the mini page's refresh.
    void reloadingTheErrorPageRefreshesTheMiniPage()
    {
        form_->EmbeddedWB1->Navigate(BaseUrl + u"test/status/503"_s);
        QVERIFY(completed_->waitUntil(
            [](const QString &url) { return url.endsWith(u"/Res/error.html"_s); }));
        QVERIFY(giveThePaneTheFocus());
        completed_->clear();
        QVERIFY(xdotool({ u"key"_s, u"F5"_s }));
        // A refresh asks for the mini page with an extra parameter, so only the start of the
        // address is known. The longer prefix also tells it from the plain address loaded in init.
        QVERIFY(completed_->waitUntil(
            [](const QString &url) { return url.startsWith(FrameUrl + u"&_="_s); }));
    }

    // A link to a file: the client keeps none, the browser downloads it.
    void aFileToDownloadGoesToTheBrowser()
    {
        QVERIFY(clickOn(u"download"_s, Qt::LeftButton));
        QVERIFY(waitFor([&] { return !browser_.opened.isEmpty(); }));
        QCOMPARE(browser_.opened, QStringList { BaseUrl + u"test/download/price-list.csv"_s });
        // The pane must still be on the page with the link, having neither followed it nor gone to
        // the error page.
        QCOMPARE(form_->EmbeddedWB1->url().toString(), BaseUrl + u"test/menus.html"_s);
    }

    // Qt's own menus, such as the search box's, speak the user's language too.
    void theSearchBoxsMenuSpeaksTheUsersLanguage()
    {
        TsEdit *search = form_->sEditSearch;
        QVERIFY(test_support::clickAt(search->mapToGlobal(search->rect().center()), u"3"_s));
        QVERIFY(waitFor([&] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }));
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        const QStringList items = itemsOf(menu);
        saveScreenshot(menu, u"search-box-menu-%1"_s.arg(QLocale().name()));
        // Qt's own Chinese caption is 撤消, while the pane's menu says 撤销, so the two must not be
        // made alike. Only the start is compared because a shortcut may follow. The opening
        // bracket shows that the item is disabled.
        QVERIFY2(items.first().startsWith(caption(u"[撤消(&U)", u"[&Undo")), // nothing typed yet
            qPrintable(items.join(u", ")));
        // Cut at the tab before the shortcut, which also drops the closing bracket: "[Select All",
        // a tab and "Ctrl+A]" becomes "[Select All".
        QCOMPARE(items.last().section(u'\t', 0, 0), caption(u"[全选", u"[Select All"));
    }

private:
    bool openPage(const QString &path)
    {
        // Cleared before navigating, so an earlier load of the same address is not taken for this
        // one. The menu key rows depend on it, as they open test/menus.html a second time.
        completed_->clear();
        form_->EmbeddedWB1->Navigate(BaseUrl + path);
        return completed_->waitUntil(BaseUrl + path);
    }

    // A click in the page where nothing is, so that the keys go to it.
    bool giveThePaneTheFocus()
    {
        // The view hands its focus to an inner widget, and that is the one that takes clicks and
        // keys. Without one the result is false and nothing is clicked.
        QWidget *view = form_->EmbeddedWB1->focusProxy();
        // The spot must stay empty on each page this is used on. clickOn uses the same one when it
        // gets no id.
        return view && clickAt(view->mapToGlobal(QPoint(650, 380)))
            && waitFor([&] { return view->hasFocus(); });
    }

    bool run(const QString &script, QVariant *result = nullptr)
    {
        QVariant answer;
        const bool answered = ::runScript(form_->EmbeddedWB1->page(), script, answer);
        // Written even when the script was not answered, so a caller that polls never sees the
        // value of an earlier try.
        if (result)
            *result = answer;
        return answered;
    }

    // A missing element gives an invalid value, because the empty object standing in for it has no
    // textContent. An element that is there but empty gives a valid, empty string, so callers can
    // tell the two apart.
    QVariant pageText(const QString &id)
    {
        QVariant text;
        if (!run(u"(document.getElementById('%1') || {}).textContent"_s.arg(id), &text))
            return {};
        return text;
    }

    // A real click on the element with this id; on none, in an empty corner of the page.
    bool clickOn(const QString &id, Qt::MouseButton button)
    {
        QWidget *view = form_->EmbeddedWB1->focusProxy();
        // The numbers are X11 pointer buttons: 3 is the right one, 1 the left. Any button other
        // than the right counts as left.
        const QString clicked = button == Qt::RightButton ? u"3"_s : u"1"_s;
        if (id.isEmpty())
            return view && clickAt(view->mapToGlobal(QPoint(650, 380)), clicked);
        QVariant box;
        // Aims at the middle, but at most 20 pixels in from the left, since the middle of a wide
        // block may lie beyond its text. An element 300 wide starting at 10 is clicked at 30, one
        // 24 wide at 22. The box is relative to the visible part of the page, so the element must
        // be scrolled into view and the page unzoomed.
        if (!run(u"(() => { const r = document.getElementById('%1').getBoundingClientRect();"
                 " return [r.left + Math.min(r.width / 2, 20), r.top + r.height / 2]; })()"_s.arg(
                     id),
                &box))
            return false;
        const QVariantList at = box.toList();
        // If the script gave no pair of numbers the list is empty, and the result is false with no
        // click made.
        return at.size() == 2 && view
            && clickAt(view->mapToGlobal(QPoint(at[0].toInt(), at[1].toInt())), clicked);
    }

    // The pane's context menu on the element, opened with the real pointer.
    QMenu *openMenuOn(const QString &id)
    {
        // Gives null when the click could not be made or no menu showed in time, so callers check
        // the result before using it. The menu stays the pane's own.
        if (!clickOn(id, Qt::RightButton) || !waitFor([&] {
                const QMenu *menu = form_->EmbeddedWB1->contextMenu();
                return menu && menu->isVisible();
            }))
            return nullptr;
        return form_->EmbeddedWB1->contextMenu();
    }

    // A real click on the item of that caption.
    static bool chooseItem(QMenu *menu, const QString &caption)
    {
        for (QAction *action : menu->actions()) {
            // The caption must match exactly. An item that is there but disabled is passed over,
            // and the warning then lists it in brackets beside the others.
            if (action->text() == caption && action->isEnabled())
                return clickAt(menu->mapToGlobal(menu->actionGeometry(action).center()));
        }
        qWarning("no item %s in %s", qPrintable(caption), qPrintable(itemsOf(menu).join(u", ")));
        return false;
    }

    static void saveScreenshot(QMenu *menu, const QString &name)
    {
        // Only a warning, as the picture is for people to look at and decides no test.
        if (!QTest::qWaitForWindowExposed(menu))
            qWarning("the menu did not show for its picture");
        // Leaves 40 pixels around the menu on each side to show what it was opened on: a menu of
        // 200 by 150 makes a picture of 280 by 230.
        const QRect area = menu->frameGeometry().adjusted(-40, -40, 40, 40);
        // Window 0 stands for the whole screen, so the picture shows the page behind the menu too.
        // The menu has to be on the primary screen.
        QGuiApplication::primaryScreen()
            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
            .save(artifactsDir() + u'/' + name + u".png"_s);
    }

    DemoSite site_;
    RecordingBrowser browser_;
    // Made anew by init and emptied by cleanup. Members are destroyed from the last up, so
    // completed_ would go before form_, and form_ before the browser it was given.
    std::unique_ptr<TFormMain> form_;
    std::unique_ptr<CompletedDocuments> completed_;
};

ZANDREL_GUI_TEST_MAIN(TestPaneMenus)
#include "tst_pane_menus.moc"
