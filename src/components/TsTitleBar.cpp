#include "components/TsTitleBar.h"

#include "components/Accessibility.h"
#include "platform/WindowManagerHints.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Makes the first item that can be chosen the menu's current one, once the menu is on screen.
void selectFirstItem(QMenu *menu)
{
    const QList<QAction *> actions = menu->actions();
    const auto first = std::find_if(actions.begin(), actions.end(), [](const QAction *action) {
        return action->isVisible() && action->isEnabled() && !action->isSeparator();
    });
    if (menu->isVisible() && first != actions.end())
        menu->setActiveAction(*first);
}

// A button on the bar: its glyph centred, a ground under the pointer and a darker one while
// pressed (or while its menu is open), in the skin's colours. A class of its own to the meta
// system, so that screen readers' interfaces can tell it from Qt's buttons.
class BarButton : public QAbstractButton {
    Q_OBJECT
public:
    BarButton(QWidget *parent, const QPixmap &glyph) : QAbstractButton(parent), glyph_(glyph)
    {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
    }
    QColor hot { 255, 255, 255, 102 };
    QColor pressed { 0, 0, 0, 46 };

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (isDown())
            painter.fillRect(rect(), pressed);
        else if (underMouse())
            painter.fillRect(rect(), hot);
        drawGlyph(painter);
        if (hasFocus()) {
            painter.setPen(QPen(QColor(60, 74, 96), 1, Qt::DotLine));
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Space is Qt's; Enter presses a bar button too.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }
    virtual void drawGlyph(QPainter &painter)
    {
        const QSize glyph = glyph_.deviceIndependentSize().toSize();
        painter.drawPixmap((width() - glyph.width()) / 2, (height() - glyph.height()) / 2, glyph_);
    }

private:
    QPixmap glyph_;
};

// Minimise and close: their marks drawn in the skin's glyph colour.
class CaptionButton : public BarButton {
public:
    enum Kind { Minimize, Close };
    CaptionButton(QWidget *parent, Kind kind) : BarButton(parent, {}), kind_(kind) { }
    QColor glyph { 60, 74, 96 };
    QColor glyphHot { 60, 74, 96 };

protected:
    void drawGlyph(QPainter &painter) override
    {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen((underMouse() || isDown()) ? glyphHot : glyph, 1.6));
        const QPointF c = QRectF(rect()).center();
        if (kind_ == Close) {
            painter.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
            painter.drawLine(c + QPointF(4, -4), c + QPointF(-4, 4));
        } else {
            painter.drawLine(c + QPointF(-4.5, 3.5), c + QPointF(4.5, 3.5));
        }
    }

private:
    Kind kind_;
};

// The skin's grounds for a bar button under the pointer and pressed.
void takeSkin(BarButton *button, const TsSkinSection &skin)
{
    button->hot = skin.color(u"CaptionButtonHot"_s, button->hot);
    button->pressed = skin.color(u"CaptionButtonPressed"_s, button->pressed);
}

} // namespace

TsTitleBar::TsTitleBar(QWidget *window) : QWidget(window)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    minimize_ = new CaptionButton(this, CaptionButton::Minimize);
    minimize_->setAccessibleName(u"最小化"_s);
    close_ = new CaptionButton(this, CaptionButton::Close);
    close_->setAccessibleName(u"关闭"_s);
    // As the window manager's own buttons: minimise, and a close request the window may refuse.
    connect(minimize_, &QAbstractButton::clicked, window, [window] { minimize(window); });
    connect(close_, &QAbstractButton::clicked, window, &QWidget::close);
}

void TsTitleBar::setSkin(const TsSkinSection &form)
{
    skin_ = form;
    for (auto *button : findChildren<BarButton *>(QString(), Qt::FindDirectChildrenOnly))
        takeSkin(button, skin_);
    auto *close = static_cast<CaptionButton *>(close_);
    close->hot = skin_.color(u"CloseButtonHot"_s, close->hot);
    close->pressed = skin_.color(u"CloseButtonPressed"_s, close->pressed);
    setActive(active_);
    layoutItems();
}

void TsTitleBar::setActive(bool active)
{
    active_ = active;
    for (auto *button :
        { static_cast<CaptionButton *>(minimize_), static_cast<CaptionButton *>(close_) }) {
        button->glyph = skin_.color(
            active ? u"CaptionGlyph"_s : u"CaptionGlyphInactive"_s, QColor(60, 74, 96));
        button->glyphHot = button->glyph;
    }
    static_cast<CaptionButton *>(close_)->glyphHot = skin_.color(u"CloseGlyphHot"_s, Qt::white);
    update();
}

void TsTitleBar::setTitleImage(const QPixmap &image)
{
    titleImage_ = image;
    update();
}

QSize TsTitleBar::titleImageSize() const
{
    return titleImage_.deviceIndependentSize().toSize();
}

void TsTitleBar::setMinimizeButton(bool shown)
{
    minimize_->setVisible(shown);
    layoutItems();
}

int TsTitleBar::preferredHeight() const
{
    const int caption = skin_.number(u"CaptionHeight"_s, 26);
    return titleImage_.isNull() ? caption : qMax(caption, titleImageSize().height() + 2);
}

void TsTitleBar::addItem(const Item &item)
{
    Placed placed { item, nullptr };
    if (item.style == bsMenu) {
        auto *button = new BarButton(this, item.glyph);
        // Before anything that tells screen readers about the button: its interface is made then.
        if (item.DropdownMenu)
            accessibility::setRole(button, QAccessible::ButtonMenu);
        takeSkin(button, skin_);
        button->setAccessibleName(item.accessibleName);
        // This Qt tells Linux screen readers nothing of the menu behind a button; its
        // description does.
        if (item.DropdownMenu)
            button->setAccessibleDescription(QStringLiteral("打开菜单"));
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
    // Opened from the keyboard (F10, the menu key, Space or Enter on the button, a screen
    // reader's action), it starts on its first item, as a menu bar's menus do, so that a screen
    // reader says where the user is as the menu opens.
    if (QGuiApplication::mouseButtons() == Qt::NoButton)
        QTimer::singleShot(0, menu, [menu] { selectFirstItem(menu); });
    menu->exec(button->mapToGlobal(QPoint(0, button->height())));
    button->setDown(false);
}

void TsTitleBar::layoutItems()
{
    const int width = skin_.number(u"CaptionButtonWidth"_s, 27);
    const int height = skin_.number(u"CaptionButtonHeight"_s, 20);
    const int right = skin_.number(u"CaptionButtonsRight"_s, 4);
    // Caption buttons hang from the top edge; a bar no taller than them centres them.
    const int top
        = qMax(0, (qMin(this->height(), skin_.number(u"CaptionHeight"_s, 26)) - height) / 2);
    close_->setGeometry(this->width() - right - width, top, width, height);
    minimize_->setGeometry(close_->x() - width, top, width, height);
    int total = 0;
    for (const Placed &placed : items_)
        total += placed.item.size.width();
    // The group ends just left of the caption buttons.
    int x = (minimize_->isVisibleTo(this) ? minimize_->x() : close_->x()) - total;
    for (const Placed &placed : items_) {
        if (placed.button)
            placed.button->setGeometry(QRect(QPoint(x, top), placed.item.size));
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
    ground.setColorAt(
        0, skin_.color(active_ ? u"CaptionTop"_s : u"CaptionTopInactive"_s, QColor(250, 252, 255)));
    ground.setColorAt(1,
        skin_.color(
            active_ ? u"CaptionBottom"_s : u"CaptionBottomInactive"_s, QColor(226, 235, 248)));
    painter.fillRect(rect(), ground);
    painter.setPen(skin_.color(u"CaptionLine"_s, QColor(190, 204, 224)));
    painter.drawLine(0, height() - 1, width(), height() - 1);
    // The title image stands where the window icon would, blended through its alpha; no caption
    // text when ShowCaption is off (the window still has its title, for the desktop).
    int textLeft = 8;
    if (!titleImage_.isNull()) {
        painter.drawPixmap(2, (height() - titleImageSize().height()) / 2, titleImage_);
        textLeft = titleImageSize().width() + 8;
    }
    if (ShowCaption) {
        QFont font = this->font();
        font.setPixelSize(skin_.number(u"CaptionFontSize"_s, 12));
        painter.setFont(font);
        painter.setPen(skin_.color(active_ ? u"CaptionFontColor"_s : u"CaptionFontColorInactive"_s,
            palette().color(QPalette::WindowText)));
        const int textRight = (minimize_->isVisibleTo(this) ? minimize_ : close_)->x() - 4;
        painter.drawText(QRect(textLeft, 0, textRight - textLeft, height()),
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

#include "TsTitleBar.moc"
