// The skin on a real display: both windows' own frames and title bars, the menus, the search box,
// the bitmap buttons under the real pointer, and the shadow that only a compositing desktop gets.
#include "GuiTest.h"
#include "SkinnedFrame.h"
#include "TestSupport.h"
#include "UnitAbout.h"
#include "UnitMain.h"
#include "X11Probe.h"
#include "components/Artwork.h"
#include "components/TEmbeddedWB.h"
#include "components/TRzBmpButton.h"
#include "components/TsEdit.h"
#include "components/TsLabel.h"
#include "components/TsSkinManager.h"
#include "components/TsSkinProvider.h"
#include "components/TsTitleBar.h"
#include "components/TsWebLabel.h"

#include <QMenu>
#include <QProcess>
#include <QWindow>

using namespace Qt::StringLiterals;
using namespace test_support;

namespace {

// Puts a real main window and About window on an X11 display and compares pixels grabbed from the
// screen with the colours of the built-in skin and the images of the artwork. The fixture builds
// both windows anew before a test runs and destroys them after it, while the X11 probe, the
// compositor process and the recording browser live as long as the test object. Painting, pointer
// moves and window manager replies come late, so checks that depend on them poll through waitFor.
// Input goes through the display server with xdotool, and a compositor runs only while the shadow
// test needs one.
TsSkinSection section(const char *name)
{
    return TsSkinManager::builtIn().section(QString::fromLatin1(name));
}

// QColor::rgb() sets the alpha to 255, so the result can be compared directly with a pixel of an
// opaque screen grab.
QRgb colour(const char *sectionName, const char *key)
{
    return section(sectionName).color(QString::fromLatin1(key)).rgb();
}

// Compares channel by channel, the tolerance included, and leaves alpha out. With the default of
// 3, 0x102030 is near 0x132030 (red 16 and 19) but not near 0x142030 (16 and 20).
bool near(QRgb a, QRgb b, int tolerance = 3)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Whether every row of the image is one colour: nothing but a vertical gradient.
bool onlyGradient(const QImage &image)
{
    // Compares a pixel only with the first one of its own row, so rows may differ from each other.
    // An image with no pixels or one column passes too, so callers have to cut out a region with
    // some width.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 1; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, y))
                return false;
    return true;
}

bool sameImage(const QImage &a, const QImage &b)
{
    // QImage's comparison also takes the format into account. Bringing both to RGB32 leaves size
    // and colour to decide, so artwork with an alpha channel can equal a screen grab.
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Qt Test runs the private slots as test cases, with init() and cleanup() around each row of a
// data-driven one, so a row never sees the windows of the row before it.
class TestSkin : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The pointer leaves before the windows appear, so that no button or edit box starts out
        // in its hot state.
        pointerAway();
        form_ = std::make_unique<TFormMain>(browser_);
        // The main window has to exist first, because the About window is built with a pointer to
        // it. The main window then gets only a raw pointer back; about_ keeps the ownership.
        about_ = std::make_unique<TFormAbout>(browser_, form_.get());
        form_->setAboutWindow(about_.get());
        form_->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        form_->activateWindow();
        // The frame's border is checked in the active window's colour, so a test must not begin
        // before the window manager has activated the window.
        QVERIFY(waitFor([&] { return form_->isActiveWindow(); }));
    }
    void cleanup()
    {
        // A failed check leaves its test at once, perhaps between a mousedown and its mouseup.
        // Without this release the button would still be held in the next test.
        releasePointerButtons();
        // Destroyed in the reverse order of creation, since the About window was built with a
        // pointer to the main one.
        about_.reset();
        form_.reset();
        stopCompositor();
    }

    void skinTextIsReadStrictly_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("isSkin");
        QTest::newRow("sections, values, comments, blank lines")
            << "# a skin\n\n[FORM]\nColor = #102030\nBorderWidth=2\n[EDIT]\n"_ba << true;
        QTest::newRow("no section") << "Color = #102030\n"_ba << false;
        QTest::newRow("a line that is no value") << "[FORM]\nColor #102030\n"_ba << false;
        QTest::newRow("empty") << ""_ba << false;
    }
    void skinTextIsReadStrictly()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, isSkin);
        const std::optional<TsSkin> skin = TsSkin::parse(text);
        QCOMPARE(skin.has_value(), isSkin);
        // A refused text ends the test at the comparison above or skips this block, so the
        // optional is dereferenced only when it holds a skin.
        if (isSkin) {
            // The text has spaces around this key's equals sign and none around BorderWidth's;
            // both forms must be read.
            QCOMPARE(skin->section(u"FORM"_s).color(u"Color"_s), QColor(0x10, 0x20, 0x30));
            QCOMPARE(skin->section(u"FORM"_s).number(u"BorderWidth"_s), 2);
            // A key the section lacks gives the caller's default, here 7.
            QCOMPARE(skin->section(u"FORM"_s).number(u"Missing"_s, 7), 7);
        }
    }

    void theBuiltInSkinIsActiveFromCreation()
    {
        const TsSkinManager *manager = form_->sSkinManager1;
        // Checked before first() is called below, which needs a list that is not empty.
        QCOMPARE(manager->InternalSkins.size(), 1);
        QCOMPARE(manager->SkinName, manager->InternalSkins.first().Name);
        QVERIFY(manager->Active());
        QVERIFY(manager->ExtendedBorders);
        QVERIFY(manager->SkinnedPopups);
        QCOMPARE(manager->MenuSupport.IcoLineSkin, u"ICOLINE"_s);
        QVERIFY(!manager->MenuSupport.UseExtraLine);
        // Other tests take their expected values from these sections, so a missing one is reported
        // here by its name.
        for (const char *name : { "FORM", "EDIT", "ICOLINE" })
            QVERIFY2(!section(name).isEmpty(), name);
        // The client background is the skin's.
        QCOMPARE(
            form_->clientArea()->palette().color(QPalette::Window).rgb(), colour("FORM", "Color"));
    }

    void mainWindowHasItsOwnFrameAndTitleBar()
    {
        QVERIFY(x11_.asksForNoDecorations(nativeId(form_.get())));
        const QMargins frame = skinnedFrame(true);
        // The border, in the active window's colour.
        QImage window;
        // The last grab stays in `window`, and the checks below read that one picture. It is taken
        // as final once the left border has its colour.
        QVERIFY(waitFor([&] {
            window = grabWidget(form_.get());
            return window.pixel(0, window.height() / 2) == colour("FORM", "BorderColor");
        }));
        QCOMPARE(window.pixel(window.width() - 1, 100), colour("FORM", "BorderColor"));
        QCOMPARE(window.pixel(350, window.height() - 1), colour("FORM", "BorderColor"));

        // The title image at the left, blended through its alpha over the bar's ground.
        const QImage title = artwork::titleImage().toImage();
        // frame.left() serves as the border's thickness at the top too, so frame.top() -
        // frame.left() is the bar's height, and a height of 50 is centred in it. With margins of 4
        // at the left and 64 at the top, the image starts at (6, 9): 4 + 2 across, 4 + (64 - 4 -
        // 50) / 2 down.
        const QPoint at(frame.left() + 2, frame.left() + (frame.top() - frame.left() - 50) / 2);
        int opaque = 0, clear = 0;
        for (int y = 0; y < title.height(); ++y) {
            // The bar's gradient runs downwards only, so a pixel of the same row, 300 to the right
            // of the border, gives the ground behind the image. That column must stay clear of the
            // image and the buttons.
            const QRgb ground = window.pixel(frame.left() + 300, at.y() + y);
            for (int x = 0; x < title.width(); ++x) {
                const QRgb shown = window.pixel(at.x() + x, at.y() + y);
                const int alpha = qAlpha(title.pixel(x, y));
                // The increment sits in the condition only to count; its result is never zero, so
                // it does not change the choice. Partly transparent pixels match neither branch
                // and are not compared.
                if (alpha == 255 && ++opaque)
                    QVERIFY(near(shown, title.pixel(x, y), 1));
                else if (alpha == 0 && ++clear)
                    QCOMPARE(shown, ground);
            }
        }
        // Shows that the loop really compared both kinds of pixel, rather than passing over an
        // image that has hardly any of one.
        QVERIFY(opaque > 500 && clear > 500);

        // No caption text: between the image and the items there is only the bar's gradient.
        const QAbstractButton *login = form_->sTitleBar1->itemButton(TFormMain::kLoginItem);
        const int itemsLeft = login->mapTo(form_.get(), QPoint(0, 0)).x();
        // With an empty title, the missing caption below would prove nothing.
        QVERIFY(!form_->windowTitle().isEmpty());
        // The strip keeps two pixels away from the image and from the first item. With the image
        // at x 6 and 100 wide, and the items from 500, it starts at 108, is 390 wide and ends
        // before 498.
        QVERIFY(onlyGradient(window.copy(QRect(at.x() + title.width() + 2, frame.left(),
            itemsLeft - at.x() - title.width() - 4, frame.top() - frame.left() - 1))));

        // The three buttons show their glyphs.
        const struct {
            int item;
            QImage glyph;
        } buttons[] = { { TFormMain::kLoginItem, artwork::loginGlyph().toImage() },
            { TFormMain::kRegisterItem, artwork::registerGlyph().toImage() },
            { TFormMain::kMoreItem, artwork::moreGlyph().toImage() } };
        for (const auto &button : buttons) {
            const QAbstractButton *item = form_->sTitleBar1->itemButton(button.item);
            // The glyph is expected in the middle of its item, halves rounded down: 16 pixels in
            // an item of 24 start at 4. Only its opaque pixels are compared, as the others mix
            // with the bar.
            const QPoint corner = item->mapTo(form_.get(),
                QPoint((item->width() - button.glyph.width()) / 2,
                    (item->height() - button.glyph.height()) / 2));
            for (int y = 0; y < button.glyph.height(); ++y)
                for (int x = 0; x < button.glyph.width(); ++x)
                    if (qAlpha(button.glyph.pixel(x, y)) == 255)
                        QCOMPARE(window.pixel(corner + QPoint(x, y)), button.glyph.pixel(x, y));
        }
    }

    void refreshButtonShowsItsHotImageOnlyUnderTheUnpressedPointer()
    {
        TRzBmpButton *refresh = form_->RzBmpButtonRefresh;
        TRzBmpButton *search = form_->RzBmpButtonSearch;
        const QImage up = artwork::refreshButton().toImage();
        const QImage hot = artwork::refreshButtonHot().toImage();
        const QImage searchUp = artwork::searchButton().toImage();
        // The grabs below are compared as whole images, which can only match when the button has
        // exactly its image's size.
        QCOMPARE(refresh->size(), up.size());
        QCOMPARE(search->size(), searchUp.size());
        QCOMPARE(refresh->cursor().shape(), Qt::PointingHandCursor);
        const auto shows = [&](TRzBmpButton *button, const QImage &image) {
            return waitFor([&] { return sameImage(grabWidget(button), image); });
        };
        QVERIFY(shows(refresh, up));

        const QPoint centre = refresh->mapToGlobal(refresh->rect().center());
        QVERIFY(pointerTo(centre));
        QVERIFY(shows(refresh, hot));
        QVERIFY(xdotool({ u"mousedown"_s, u"1"_s }));
        QVERIFY(shows(refresh, up)); // pressed
        QVERIFY(xdotool({ u"mouseup"_s, u"1"_s }));
        QVERIFY(shows(refresh, hot));
        pointerAway();
        QVERIFY(shows(refresh, up));

        // The search button has one image in every state.
        QVERIFY(shows(search, searchUp));
        QVERIFY(pointerTo(search->mapToGlobal(search->rect().center())));
        // The image does not change here, so comparing it alone would succeed before the pointer
        // had arrived. Waiting for the button's own state, here and after the press, makes sure
        // that the state is really reached.
        QVERIFY(waitFor([&] { return search->underMouse(); }));
        QVERIFY(shows(search, searchUp));
        QVERIFY(xdotool({ u"mousedown"_s, u"1"_s }));
        QVERIFY(waitFor([&] { return search->isDown(); }));
        QVERIFY(shows(search, searchUp));
        QVERIFY(xdotool({ u"mouseup"_s, u"1"_s }));
    }

    void menusAreSkinnedOpaqueWithTheirImagesInTheColumn_data()
    {
        // The two numbers are indexes into the menu's actions(), where separators count as well.
        QTest::addColumn<QString>("menuName");
        QTest::addColumn<int>("itemWithImage");
        QTest::addColumn<int>("itemWithout");
        QTest::newRow("more menu, 刷新") << u"more"_s << 0 << 2;
        QTest::newRow("tray menu, 关于我们") << u"tray"_s << 0 << 1;
    }
    void menusAreSkinnedOpaqueWithTheirImagesInTheColumn()
    {
        QFETCH(QString, menuName);
        QFETCH(int, itemWithImage);
        QFETCH(int, itemWithout);
        QMenu *menu = menuName == u"more"_s ? form_->PopupMenuMore : form_->PopupMenuTrayIcon;
        // popup() returns at once, unlike exec(), so the test can look at the menu while it is
        // open.
        menu->popup(form_->mapToGlobal(QPoint(200, 100)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QVERIFY(!menu->testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(!menu->windowHandle()->format().hasAlpha());

        const QList<QAction *> actions = menu->actions();
        const QRect withImage = menu->actionGeometry(actions[itemWithImage]);
        const QRect without = menu->actionGeometry(actions[itemWithout]);
        QImage shown;
        QVERIFY(waitFor([&] {
            shown = grabWidget(menu);
            return shown.pixel(menu->width() - 3, without.center().y()) == colour("MENU", "Color");
        }));
        QCOMPARE(shown.pixel(0, menu->height() / 2), colour("MENU", "BorderColor"));
        // The menu's border takes x 0, the column's band 1 to `column`, and the line comes next.
        // With a width of 24 the band ends at 24 and the line is at 25.
        const int column = section("ICOLINE").number(u"Width"_s);
        // The column's band at its left edge, and the line that ends it.
        QVERIFY(near(shown.pixel(1, without.center().y()), colour("ICOLINE", "ColorLeft")));
        QCOMPARE(shown.pixel(column + 1, without.center().y()), colour("ICOLINE", "LineColor"));
        // Its image in the column of one item only (wherever in the column it stands); pixels
        // of the band in the other's.
        const QImage image
            = actions[itemWithImage]->icon().pixmap(16, 16).toImage().convertToFormat(
                QImage::Format_ARGB32);
        // Tries the icon at each position that keeps it inside the band and the item's row, and
        // keeps the highest count of matching opaque pixels. With a column of 24, `left` runs from
        // 1 to 9, where the icon covers 9 to 24. bottom() is the last row itself, hence the + 1.
        int best = 0;
        for (int left = 1; left + 16 <= column + 1; ++left) {
            for (int top = withImage.top(); top + 16 <= withImage.bottom() + 1; ++top) {
                int matching = 0;
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 16; ++x)
                        if (qAlpha(image.pixel(x, y)) == 255)
                            matching += shown.pixel(left + x, top + y) == image.pixel(x, y);
                best = qMax(best, matching);
            }
        }
        int opaque = 0;
        // Reads the icon as one run of 256 pixels: 16 x 16 at four bytes each, with no padding
        // between rows. This holds only while the pixmap really is 16 x 16.
        for (QRgb pixel : QList<QRgb>(reinterpret_cast<const QRgb *>(image.constBits()),
                 reinterpret_cast<const QRgb *>(image.constBits()) + 256))
            opaque += qAlpha(pixel) == 255;
        // All the opaque pixels must match at one and the same position; the lower bound keeps a
        // nearly empty icon from passing.
        QVERIFY2(opaque > 20 && best == opaque, qPrintable(u"%1 of %2"_s.arg(best).arg(opaque)));
        for (int x = 2; x < column; ++x) {
            const QRgb band = shown.pixel(x, without.center().y());
            QVERIFY(near(band, colour("ICOLINE", "ColorLeft"), 20)
                || near(band, colour("ICOLINE", "ColorRight"), 20));
        }
        int withImages = 0;
        for (QAction *action : actions)
            withImages += !action->icon().isNull();
        QCOMPARE(withImages, 1);

        // The chosen item in the skin's colour.
        menu->setActiveAction(actions[itemWithout]);
        // Samples near the top of the row, as a pixel at its centre could fall on a letter.
        QVERIFY(waitFor([&] {
            return grabWidget(menu).pixel(without.center().x(), without.top() + 3)
                == colour("MENU", "SelectedColor");
        }));
        menu->hide();
    }

    void searchBoxTakesTheEditSectionsColours()
    {
        TsEdit *edit = form_->sEditSearch;
        QCOMPARE(edit->SkinSection, u"EDIT"_s);
        QCOMPARE(edit->palette().color(QPalette::Base).rgb(), colour("EDIT", "Color"));
        QCOMPARE(edit->palette().color(QPalette::Text).rgb(), colour("EDIT", "FontColor"));
        const auto border = [&] { return grabWidget(edit).pixel(0, edit->height() / 2); };
        // Moves the focus elsewhere, and init() has put the pointer away, so the box shows its
        // plain border first.
        form_->EmbeddedWB1->setFocus();
        QVERIFY(waitFor([&] { return border() == colour("EDIT", "BorderColor"); }));
        QVERIFY(pointerTo(edit->mapToGlobal(edit->rect().center())));
        QVERIFY(waitFor([&] { return border() == colour("EDIT", "BorderColorHot"); }));
        // The pointer is still over the box, so this also shows that the focused colour wins over
        // the hot one.
        edit->setFocus();
        QVERIFY(waitFor([&] { return border() == colour("EDIT", "BorderColorFocused"); }));
        QCOMPARE(
            grabWidget(edit).pixel(edit->width() - 4, edit->height() / 2), colour("EDIT", "Color"));
    }

    void aboutWindowHasItsOwnFrameWithItsCaptionAndCloseButtonOnly()
    {
        about_->showAbout();
        QVERIFY(QTest::qWaitForWindowExposed(about_.get()));
        QVERIFY(x11_.asksForNoDecorations(nativeId(about_.get())));
        const QMargins frame = skinnedFrame(false);
        QCOMPARE(about_->clientArea()->geometry(), QRect(frame.left(), frame.top(), 438, 271));
        TsTitleBar *bar = about_->sSkinProvider1->titleBar();
        QVERIFY(bar->ShowCaption);
        QVERIFY(!bar->minimizeButton()->isVisible());
        QVERIFY(bar->closeButton()->isVisible());
        // The caption is written in the bar: its rows are no plain gradient.
        const QImage window = grabWidget(about_.get());
        // Starts and ends two pixels inside the bar's height, so that its edges are not taken for
        // the caption.
        QVERIFY(!onlyGradient(window.copy(
            QRect(frame.left() + 4, frame.left() + 2, 120, frame.top() - frame.left() - 4))));
        // The labels in the skin's text colours; the link in the hot one under the pointer.
        QCOMPARE(about_->sLabel1->palette().color(QPalette::WindowText).rgb(),
            colour("FORM", "FontColor"));
        QCOMPARE(about_->sWebLabel1->palette().color(QPalette::WindowText).rgb(),
            colour("FORM", "FontColor"));
        QVERIFY(pointerTo(about_->sWebLabel1->mapToGlobal(about_->sWebLabel1->rect().center())));
        QVERIFY(waitFor([&] {
            return about_->sWebLabel1->palette().color(QPalette::WindowText).rgb()
                == colour("FORM", "HotFontColor");
        }));
        pointerAway();

        // Its frame is sizeable: dragging the bottom-right corner grows the client area.
        const QPoint corner
            = about_->mapToGlobal(QPoint(about_->width() - 2, about_->height() - 2));
        QVERIFY(pointerTo(corner));
        // Has to come before the press, or the grab could happen unwatched and the wait below
        // would run out.
        x11_.watchPointerGrabs(nativeId(about_.get()));
        QVERIFY(xdotool({ u"mousedown"_s, u"1"_s }));
        // The window manager takes the drag over after the press: it grabs the pointer.
        QVERIFY(waitFor([&] { return x11_.pointerGrabbedAway(); }));
        QVERIFY(xdotool({ u"mousemove"_s, u"--sync"_s, QString::number(corner.x() + 20),
            QString::number(corner.y() + 15) }));
        // Both moves are measured from the starting corner and do not add up: the drag ends 40
        // right and 30 down, which takes the client area from 438 x 271 to 478 x 301.
        QVERIFY(xdotool({ u"mousemove"_s, u"--sync"_s, QString::number(corner.x() + 40),
            QString::number(corner.y() + 30) }));
        QVERIFY(xdotool({ u"mouseup"_s, u"1"_s }));
        QVERIFY(waitFor([&] { return about_->clientArea()->size() == QSize(478, 301); }));

        // The close button hides it, as the window manager's would.
        QVERIFY(pointerTo(bar->closeButton()->mapToGlobal(bar->closeButton()->rect().center())));
        // The button's position was worked out after the resize, which has moved the right edge of
        // the window.
        QVERIFY(xdotool({ u"click"_s, u"1"_s }));
        QVERIFY(waitFor([&] { return !about_->isVisible(); }));
    }

    void shadowOnlyWhereTheDesktopComposites()
    {
        // The test needs a display that starts without a compositor; with one already running it
        // stops here.
        QVERIFY(!x11_.compositorRunning());
        QCOMPARE(form_->sSkinProvider1->shadowWindow(), nullptr);
        QVERIFY(shadowsOnScreen().isEmpty());

        QVERIFY(startCompositor());
        // The shadow is decided when the window is shown, so a window already on screen has to be
        // hidden and shown again to get one.
        form_->hide();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        QVERIFY(waitFor([&] { return shadowsOnScreen().size() == 1; }));
        const X11Probe::Window shadow = shadowsOnScreen().first();
        const int width = section("FORM").number(u"ShadowWidth"_s);
        const QRect window = x11_.geometry(nativeId(form_.get()));
        QVERIFY(waitFor([&] {
            // The shadow sticks out by its width on all four sides. With a width of 10, a window
            // of 700 x 500 at (100, 100) needs a shadow of 720 x 520 at (90, 90).
            return x11_.geometry(shadow) == window.adjusted(-width, -width, width, width);
        }));
        // It belongs to the window it follows (not to Qt's unmapped leader window, which window
        // managers such as mutter take for a mistake).
        QCOMPARE(x11_.transientFor(shadow), nativeId(form_.get()));
        // Below the window it follows, and darker near its edge than away from it.
        QVERIFY(waitFor([&] {
            // X lists the root's children from the bottom up, so a lower index lies further down.
            // A window manager may put the form into a frame of its own, so its top-level ancestor
            // is looked up. The test for >= 0 keeps a shadow that is not found, at -1, from
            // counting as below.
            const QList<X11Probe::Window> order = x11_.rootChildren();
            return order.indexOf(shadow) >= 0
                && order.indexOf(shadow) < order.indexOf(x11_.topLevelOf(nativeId(form_.get())));
        }));
        QVERIFY(waitFor([&] {
            // The strip ends at the window's left edge: pixel 38 is two pixels from the window and
            // pixel 2 is 38 away. The nearer one must be darker by more than 8 grey levels, which
            // needs an even background there.
            const QImage strip = x11_.grab(QRect(window.left() - 40, window.center().y(), 40, 1));
            return qGray(strip.pixel(38, 0)) + 8 < qGray(strip.pixel(2, 0));
        }));
        // The About window casts one too.
        about_->showAbout();
        QVERIFY(waitFor([&] { return shadowsOnScreen().size() == 2; }));
        about_->hide();

        // Without the compositor, the next showing has none.
        stopCompositor();
        form_->hide();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        QVERIFY(waitFor([&] { return shadowsOnScreen().isEmpty(); }));
        QCOMPARE(form_->sSkinProvider1->shadowWindow(), nullptr);
    }

private:
    // The widget must be a window that has been shown, since windowHandle() is null until the
    // native window exists.
    X11Probe::Window nativeId(QWidget *window)
    {
        return X11Probe::Window(window->windowHandle()->winId());
    }

    // Grabs an area of the screen and does not ask the widget to paint, so the picture has what
    // the user sees, including anything that lies over the widget.
    QImage grabWidget(QWidget *widget)
    {
        return x11_.grab(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
    }

    QList<X11Probe::Window> shadowsOnScreen()
    {
        QList<X11Probe::Window> shown;
        // Narrowed to this process, so that another program's window of the same name does not
        // count; windows that exist but are not shown are left out too.
        for (X11Probe::Window window :
            x11_.windowsNamed(u"shadow"_s, QCoreApplication::applicationPid())) {
            if (x11_.isViewable(window))
                shown.append(window);
        }
        return shown;
    }

    // The real pointer, moved and waited for (xdotool's wait would never end for no move).
    bool pointerTo(QPoint point)
    {
        return QCursor::pos() == point
            || xdotool({ u"mousemove"_s, u"--sync"_s, QString::number(point.x()),
                QString::number(point.y()) });
    }
    void pointerAway() { pointerTo(QPoint(5, 5)); } // a corner no window of ours covers

    bool startCompositor()
    {
        compositor_.start(u"xcompmgr"_s, {});
        // A started process does not yet composite, so the display is asked as well before the
        // windows are shown again.
        return compositor_.waitForStarted(5000)
            && waitFor([&] { return x11_.compositorRunning(); });
    }
    void stopCompositor()
    {
        // Lets cleanup() call this after any test, including those that never started the
        // compositor.
        if (compositor_.state() == QProcess::NotRunning)
            return;
        compositor_.terminate();
        compositor_.waitForFinished(5000);
        // The end of the process and the display's notice of it are separate events; the next
        // showing of a window depends on the second.
        waitFor([&] { return !x11_.compositorRunning(); });
    }

    X11Probe x11_;
    QProcess compositor_;
    // Declared ahead of the windows built with it, so it is destroyed after them. For the same
    // reason about_ follows form_.
    RecordingBrowser browser_;
    std::unique_ptr<TFormMain> form_;
    std::unique_ptr<TFormAbout> about_;
};

ZANDREL_GUI_TEST_MAIN(TestSkin)
#include "tst_skin.moc"
