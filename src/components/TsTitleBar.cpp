#include "components/TsTitleBar.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

namespace {

// A title-bar button: its glyph centred, a light ground under the pointer, a darker one while
// pressed (or while its menu is open).
class GlyphButton : public QAbstractButton {
public:
    GlyphButton(QWidget *parent, const QPixmap &glyph) : QAbstractButton(parent), glyph_(glyph)
    {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (isDown())
            painter.fillRect(rect(), QColor(0, 0, 0, 48));
        else if (underMouse())
            painter.fillRect(rect(), QColor(255, 255, 255, 96));
        painter.drawPixmap(
            (width() - glyph_.width()) / 2, (height() - glyph_.height()) / 2, glyph_);
    }

private:
    QPixmap glyph_;
};

QPixmap captionGlyph(bool close)
{
    QPixmap glyph(10, 10);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 70, 90), 1.6));
    if (close) {
        painter.drawLine(QPointF(1, 1), QPointF(9, 9));
        painter.drawLine(QPointF(9, 1), QPointF(1, 9));
    } else {
        painter.drawLine(QPointF(1, 8), QPointF(9, 8));
    }
    return glyph;
}

} // namespace

TsTitleBar::TsTitleBar(QWidget *window) : QWidget(window)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    minimize_ = new GlyphButton(this, captionGlyph(false));
    minimize_->setAccessibleName(QStringLiteral("最小化"));
    close_ = new GlyphButton(this, captionGlyph(true));
    close_->setAccessibleName(QStringLiteral("关闭"));
    // As the window manager's own buttons: minimise, and a close request the window may refuse.
    connect(minimize_, &QAbstractButton::clicked, window, &QWidget::showMinimized);
    connect(close_, &QAbstractButton::clicked, window, &QWidget::close);
}

void TsTitleBar::setTitleImage(const QPixmap &image)
{
    titleImage_ = image;
    update();
}

void TsTitleBar::addItem(const Item &item)
{
    Placed placed { item, nullptr };
    if (item.style == bsMenu) {
        auto *button = new GlyphButton(this, item.glyph);
        button->setAccessibleName(item.accessibleName);
        const int index = int(items_.size());
        if (item.DropdownMenu)
            connect(
                button, &QAbstractButton::pressed, this, [this, index] { openDropdown(index); });
        else
            connect(
                button, &QAbstractButton::clicked, this, [this, index] { emit itemClick(index); });
        placed.button = button;
    }
    items_.append(placed);
    layoutItems();
}

void TsTitleBar::openDropdown(int index)
{
    QAbstractButton *button = items_[index].button;
    QMenu *menu = items_[index].item.DropdownMenu;
    // Drawn pressed while the menu is open; the menu is modal, as the title bar's menus are.
    button->setDown(true);
    menu->exec(button->mapToGlobal(QPoint(0, button->height())));
    button->setDown(false);
}

void TsTitleBar::layoutItems()
{
    const int captionTop = 0;
    close_->setGeometry(
        width() - kCaptionButtonWidth - 4, captionTop, kCaptionButtonWidth, kCaptionButtonHeight);
    minimize_->setGeometry(
        close_->x() - kCaptionButtonWidth, captionTop, kCaptionButtonWidth, kCaptionButtonHeight);
    int total = 0;
    for (const Placed &placed : items_)
        total += placed.item.size.width();
    // The group ends just left of the caption buttons.
    int x = minimize_->x() - total;
    for (const Placed &placed : items_) {
        if (placed.button)
            placed.button->setGeometry(QRect(QPoint(x, 0), placed.item.size));
        x += placed.item.size.width();
    }
}

void TsTitleBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutItems();
}

void TsTitleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient ground(0, 0, 0, height());
    ground.setColorAt(0, QColor(250, 252, 255));
    ground.setColorAt(1, QColor(226, 235, 248));
    painter.fillRect(rect(), ground);
    painter.setPen(QColor(190, 204, 224));
    painter.drawLine(0, height() - 1, width(), height() - 1);
    // The title image stands where the window icon would; no caption text when ShowCaption is
    // off (the window still has its title, for the desktop).
    painter.drawPixmap(2, (height() - titleImage_.height()) / 2, titleImage_);
    if (ShowCaption) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(titleImage_.width() + 8, 0, width() / 2, height()),
            Qt::AlignVCenter | Qt::AlignLeft, window()->windowTitle());
    }
}

void TsTitleBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && window()->windowHandle()) {
        window()->windowHandle()->startSystemMove();
        return;
    }
    QWidget::mousePressEvent(event);
}
