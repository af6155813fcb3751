#include "components/TsWebLabel.h"

#include "components/Accessibility.h"

#include "platform/DefaultBrowser.h"

#include <QMouseEvent>

TsWebLabel::TsWebLabel(DefaultBrowser &shell, QWidget *parent) : TsLabel(parent), shell_(shell)
{
    setCursor(Qt::PointingHandCursor);
    accessibility::setRole(this, QAccessible::Link);
}

void TsWebLabel::setColours(const QColor &normal, const QColor &hover)
{
    normal_ = normal;
    hover_ = hover;
    setTextColour(underMouse() ? hover_ : normal_);
}

void TsWebLabel::mousePressEvent(QMouseEvent *event)
{
    // On the press itself, not the release.
    if (event->button() == Qt::LeftButton && !url_.isEmpty())
        shell_.openLink(url_);
    event->accept();
}

void TsWebLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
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
