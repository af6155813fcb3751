/*
 * Makes a text label act as a link: a left press or an opening key hands url_ to the shared
 * DefaultBrowser, and an empty url_ opens nothing.
 */
#include "components/TsWebLabel.h"

#include "components/Accessibility.h"

#include "platform/DefaultBrowser.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

TsWebLabel::TsWebLabel(DefaultBrowser &shell, QWidget *parent) : TsLabel(parent), shell_(shell)
{
    setCursor(Qt::PointingHandCursor);
    // A click doesn't take the focus, so it brings up no focus frame.
    setFocusPolicy(Qt::TabFocus);
    accessibility::setRole(this, QAccessible::Link);
}

void TsWebLabel::setColours(const QColor &normal, const QColor &hover)
{
    normal_ = normal;
    hover_ = hover;
    // If the pointer is already inside, no enter event will come to apply the new hover colour.
    setTextColour(underMouse() ? hover_ : normal_);
}

void TsWebLabel::mousePressEvent(QMouseEvent *event)
{
    // On the press itself, not the release.
    if (event->button() == Qt::LeftButton && !url_.isEmpty())
        shell_.openLink(url_);
    // Accepted for other buttons too, so no press travels on to the parent.
    event->accept();
}

void TsWebLabel::keyPressEvent(QKeyEvent *event)
{
    const bool opens = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
        || event->key() == Qt::Key_Space;
    if (!opens) {
        TsLabel::keyPressEvent(event);
        return;
    }
    // A held key repeats; it still opens one window.
    if (!event->isAutoRepeat() && !url_.isEmpty())
        shell_.openLink(url_);
    event->accept();
}

void TsWebLabel::paintEvent(QPaintEvent *event)
{
    // The text goes first, so the focus frame lies over it.
    TsLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
}

void TsWebLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // QWidget's default handler calls mousePressEvent, which would open the link twice.
    event->accept();
}

void TsWebLabel::enterEvent(QEnterEvent *event)
{
    setTextColour(hover_);
    TsLabel::enterEvent(event);
}

void TsWebLabel::leaveEvent(QEvent *event)
{
    setTextColour(normal_);
    TsLabel::leaveEvent(event);
}
