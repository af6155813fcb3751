/*
 * Draws a form's border, title bar, resize grips and shadow from the active skin, in place of the
 * system's frame. The constructor looks up the manager; without one it installs no event filter,
 * and the provider only fits the client area to the form. With one, the form's events drive the
 * rest: Polish colours the controls, Paint draws the border, Resize and Move keep the children and
 * the shadow in place, and activation or visibility changes update the shadow. Window size, layout
 * and border all take their measures from frameMargins, so they agree.
 */
#include "components/TsSkinProvider.h"

#include "components/Painting.h"
#include "components/TsEdit.h"
#include "components/TsLabel.h"
#include "components/TsSkinManager.h"
#include "components/TsTitleBar.h"
#include "components/TsWebLabel.h"
#include "platform/WindowManagerHints.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

using namespace Qt::StringLiterals;

// The extended border: a see-through window, just larger than the form, that follows it and
// draws a soft shadow in the ring around it. It takes no input and no focus.
class TsSkinProvider::Shadow : public QWidget {
public:
    // Values the skin leaves out fall back to a ring of 9 pixels and alphas of 60 (active) and 34
    // (inactive) out of 255.
    Shadow(const TsSkinSection &form)
        : QWidget(nullptr,
            Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint
                | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus
                | Qt::NoDropShadowWindowHint),
          width_(form.number(u"ShadowWidth"_s, 9)),
          colour_(form.color(u"ShadowColor"_s, Qt::black)),
          opacity_(form.number(u"ShadowOpacity"_s, 60)),
          inactiveOpacity_(form.number(u"ShadowOpacityInactive"_s, 34))
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowTitle(u"shadow"_s);
    }
    // Hides QWidget::width(): on a Shadow, width() is the thickness of the ring, and the window's
    // full width must be asked for as QWidget::width().
    int width() const { return width_; }
    void setActive(bool active)
    {
        if (active != active_) {
            active_ = active;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Source mode stores each alpha as it is instead of blending, so the transparent fill
        // really clears the window.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        // The form's own area, as placeShadow makes this window larger by width_ on each side.
        // QRect's right() and bottom() are the last pixel inside, hence the + 1 below.
        const QRect inner = rect().adjusted(width_, width_, -width_, -width_);
        QColor dark = colour_;
        dark.setAlpha(active_ ? opacity_ : inactiveOpacity_);
        QColor clear = colour_;
        clear.setAlpha(0);
        const auto fade = [&](QGradient &g) {
            // Falls off faster than linearly, as a soft shadow does.
            g.setColorAt(0, dark);
            QColor middle = dark;
            // Alpha 60 at the form's edge becomes 20 at 45 % of the way out, where a straight line
            // would give 33.
            middle.setAlpha(dark.alpha() / 3);
            g.setColorAt(0.45, middle);
            g.setColorAt(1, clear);
        };
        const int w = width_;
        // The four sides.
        const struct {
            QRect area;
            QPointF from, to;
        } sides[] = {
            { QRect(inner.left(), 0, inner.width(), w), QPointF(0, inner.top()), QPointF(0, 0) },
            { QRect(inner.left(), inner.bottom() + 1, inner.width(), w),
                QPointF(0, inner.bottom() + 1), QPointF(0, height()) },
            { QRect(0, inner.top(), w, inner.height()), QPointF(inner.left(), 0), QPointF(0, 0) },
            { QRect(inner.right() + 1, inner.top(), w, inner.height()),
                QPointF(inner.right() + 1, 0), QPointF(QWidget::width(), 0) },
        };
        for (const auto &side : sides) {
            QLinearGradient g(side.from, side.to);
            fade(g);
            painter.fillRect(side.area, g);
        }
        // The four corners.
        const QPoint corners[] = { inner.topLeft(), inner.topRight() + QPoint(1, 0),
            inner.bottomLeft() + QPoint(0, 1), inner.bottomRight() + QPoint(1, 1) };
        for (const QPoint &corner : corners) {
            // Past radius w the gradient goes on with its last colour, alpha 0, so the far tip of
            // the square stays clear and the shadow looks rounded.
            QRadialGradient g(corner, w);
            fade(g);
            // The square lies outward from its corner: with w = 9 the top left corner (9, 9) gives
            // a square at (0, 0), while a right-hand corner keeps its own x.
            const QRect area(corner.x() < inner.center().x() ? corner.x() - w : corner.x(),
                corner.y() < inner.center().y() ? corner.y() - w : corner.y(), w, w);
            painter.fillRect(area, g);
        }
    }

private:
    int width_;
    QColor colour_;
    int opacity_;
    int inactiveOpacity_;
    bool active_ = true;
};

// An invisible strip along one edge of a sizeable window: the resize pointer, and a press starts
// the window manager's resize from that edge.
class TsSkinProvider::ResizeGrip : public QWidget {
public:
    ResizeGrip(QWidget *form, Qt::Edges edges) : QWidget(form), edges_(edges)
    {
        setCursor(edges == Qt::LeftEdge || edges == Qt::RightEdge ? Qt::SizeHorCursor
                : edges == Qt::TopEdge || edges == Qt::BottomEdge ? Qt::SizeVerCursor
                : edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge)
                ? Qt::SizeFDiagCursor
                : Qt::SizeBDiagCursor);
    }
    Qt::Edges edges() const { return edges_; }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // The window has no handle until its native window is made. Once the resize starts, the
        // window manager follows the pointer, so no move or release is handled here.
        if (event->button() == Qt::LeftButton && window()->windowHandle())
            window()->windowHandle()->startSystemResize(edges_);
    }

private:
    Qt::Edges edges_;
};

// To be made before the form is first shown: setWindowFlags hides a visible window, and Polish,
// which colours the controls, comes with the first show.
TsSkinProvider::TsSkinProvider(QWidget *form, QWidget *clientArea, TsTitleBar *titleBar)
    : QObject(form), form_(form), clientArea_(clientArea), titleBar_(titleBar)
{
    setObjectName(u"sSkinProvider1"_s);
    manager_ = TsSkinManager::of(form);
    if (!manager_) {
        if (titleBar_)
            titleBar_->hide();
        // The form keeps its system frame. Past this point a set manager_ implies a set titleBar_,
        // which the other methods rely on.
        return;
    }
    // The frame and title bar are drawn here; the system draws none.
    // (Qt 6.4 drops the frameless hint of a window that also asks for a customised system
    // title.)
    form_->setWindowFlags((form_->windowFlags() & ~(Qt::CustomizeWindowHint | Qt::WindowTitleHint))
        | Qt::FramelessWindowHint);
    if (!titleBar_) {
        titleBar_ = new TsTitleBar(form_);
        titleBar_->ShowCaption = true;
        titleBar_->setMinimizeButton(form_->windowFlags() & Qt::WindowMinimizeButtonHint);
    }
    titleBar_->setSkin(manager_->skin().section(SkinSection));
    clientArea_->setAutoFillBackground(true);
    form_->installEventFilter(this);
}

TsSkinProvider::~TsSkinProvider()
{
    // The keeper was built on the shadow, so it goes first. The shadow has no parent widget to
    // delete it, so it is deleted here.
    shadowBelow_.reset();
    delete shadow_;
}

QMargins TsSkinProvider::frameMargins() const
{
    if (!manager_)
        return {};
    const int border = manager_->skin().section(SkinSection).number(u"BorderWidth"_s, 1);
    // The title bar counts as part of the top margin: a border of 1 and a bar 26 high give 27 at
    // the top and 1 elsewhere.
    return QMargins(border, border + titleBar_->preferredHeight(), border, border);
}

void TsSkinProvider::setClientSize(QSize size, bool sizeable)
{
    // With those margins a client area of 400 x 300 makes a window of 402 x 328. Without a manager
    // the margins are zero.
    const QSize windowSize = size.grownBy(frameMargins());
    if (sizeable)
        form_->resize(windowSize);
    else
        form_->setFixedSize(windowSize);
    // Made once, however often the size is set; the form is their parent and deletes them.
    if (sizeable && manager_ && grips_.isEmpty()) {
        for (Qt::Edges edges :
            { Qt::Edges(Qt::LeftEdge), Qt::Edges(Qt::RightEdge), Qt::Edges(Qt::TopEdge),
                Qt::Edges(Qt::BottomEdge), Qt::TopEdge | Qt::LeftEdge, Qt::TopEdge | Qt::RightEdge,
                Qt::BottomEdge | Qt::LeftEdge, Qt::BottomEdge | Qt::RightEdge })
            grips_.append(new ResizeGrip(form_, edges));
    }
    // Called directly, because a hidden form gets its Resize event only when shown, and without a
    // manager no filter would see it.
    layout();
}

QWidget *TsSkinProvider::shadowWindow() const
{
    return shadow_ && shadow_->isVisible() ? shadow_.data() : nullptr;
}

void TsSkinProvider::layout()
{
    const QMargins frame = frameMargins();
    const QRect client = form_->rect().marginsRemoved(frame);
    clientArea_->setGeometry(client);
    if (!manager_)
        return;
    // The left margin serves as the y position too: it is the bare border, while the top margin
    // already includes the title bar.
    titleBar_->setGeometry(
        frame.left(), frame.left(), client.width(), titleBar_->preferredHeight());
    // The grips reach a few pixels in from each edge: a one-pixel border is hard to catch.
    const int g = qMax(4, frame.left());
    const QRect r = form_->rect();
    for (ResizeGrip *grip : std::as_const(grips_)) {
        const Qt::Edges e = grip->edges();
        // Corners are g x g squares and edges fill the gap between them. In a 402 x 328 window
        // with g = 4, the left grip is 4 x 320 at (0, 4) and the right one starts at x = 398.
        const int left = e & Qt::LeftEdge ? 0 : e & Qt::RightEdge ? r.width() - g : g;
        const int top = e & Qt::TopEdge ? 0 : e & Qt::BottomEdge ? r.height() - g : g;
        const int width = e & (Qt::LeftEdge | Qt::RightEdge) ? g : r.width() - 2 * g;
        const int height = e & (Qt::TopEdge | Qt::BottomEdge) ? g : r.height() - 2 * g;
        grip->setGeometry(left, top, width, height);
        // The grips overlap the title bar and the client area, and must lie above them to get the
        // mouse.
        grip->raise();
    }
}

void TsSkinProvider::skinControls()
{
    // The labels take the skin's text colours; the edits their section's colours.
    const TsSkinSection form = manager_->skin().section(SkinSection);
    const QColor text = form.color(u"FontColor"_s);
    for (TsLabel *label : form_->findChildren<TsLabel *>()) {
        // Links are labels too, so they are told apart here; without a HotFontColor their hot
        // colour equals the normal one.
        if (auto *link = qobject_cast<TsWebLabel *>(label))
            link->setColours(text, form.color(u"HotFontColor"_s, text));
        else
            label->setTextColour(text);
    }
    for (TsEdit *edit : form_->findChildren<TsEdit *>())
        edit->applySkin(manager_->skin().section(edit->SkinSection));
}

// Runs within the form's Paint event, as a QPainter on a widget must. The form's own painting
// follows and may cover this.
void TsSkinProvider::paintFrame()
{
    const TsSkinSection form = manager_->skin().section(SkinSection);
    const QMargins frame = frameMargins();
    if (frame.left() <= 0)
        return;
    QPainter painter(form_);
    fillFrame(painter, form_->rect(),
        form.color(
            form_->isActiveWindow() ? u"BorderColor"_s : u"BorderColorInactive"_s, Qt::darkGray),
        frame.left());
}

void TsSkinProvider::updateShadow()
{
    const bool wanted = manager_->ExtendedBorders && form_->isVisible() && !form_->isMinimized()
        && desktopCompositesWindows();
    if (!wanted) {
        if (shadow_)
            shadow_->hide();
        return;
    }
    if (!shadow_) {
        shadowBelow_.reset();
        shadow_ = new Shadow(manager_->skin().section(SkinSection));
        // A window of the form's own, for the window manager, not of Qt's unmapped leader.
        shadow_->winId();
        // The winId() call above made the native window; before it, the shadow's windowHandle() is
        // null.
        shadow_->windowHandle()->setTransientParent(form_->windowHandle());
    }
    // Placed and coloured before it is shown, so it does not appear first at an old position or in
    // the wrong strength.
    placeShadow();
    shadow_->setActive(form_->isActiveWindow());
    // Stacking is set only when the shadow goes from hidden to shown; the keeper is made the first
    // time and reused after that.
    if (!shadow_->isVisible()) {
        shadow_->show();
        // Below the window, and kept there from now on.
        if (shadowBelow_)
            shadowBelow_->restack();
        else
            shadowBelow_ = std::make_unique<BelowKeeper>(shadow_, form_);
    }
}

void TsSkinProvider::placeShadow()
{
    if (!shadow_)
        return;
    const int w = shadow_->width();
    // With w = 9, a 402 x 328 form at (100, 100) gets a 420 x 346 shadow at (91, 91).
    shadow_->setGeometry(form_->frameGeometry().adjusted(-w, -w, w, w));
}

bool TsSkinProvider::eventFilter(QObject *watched, QEvent *event)
{
    // While the window's children are destroyed, the manager may have gone first (a dialog of
    // the window that closes after it still hands the window events).
    if (watched != form_ || !manager_)
        return false;
    switch (event->type()) {
    case QEvent::Polish:
        skinControls();
        break;
    case QEvent::Paint:
        paintFrame();
        break;
    case QEvent::Resize:
        layout();
        placeShadow();
        break;
    case QEvent::Move:
        placeShadow();
        break;
    case QEvent::ActivationChange:
        titleBar_->setActive(form_->isActiveWindow());
        // The border colour depends on whether the window is active, so the frame has to be
        // painted again.
        form_->update();
        updateShadow();
        break;
    // Whether the desktop composites is looked at again whenever the window comes on screen.
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
        updateShadow();
        break;
    default:
        break;
    }
    // Events are only watched, so the form still handles each one itself.
    return false;
}
