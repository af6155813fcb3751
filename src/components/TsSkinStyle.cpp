/*
 * Draws popup menus, single-line edits and, on request, push buttons in a skin's colours, and
 * hands the rest to Fusion. The static apply call builds a style from a skin and installs it
 * application-wide, along with a matching palette and a menu font. Menus depend on three
 * cooperating parts: pixelMetric and sizeFromContents reserve the space, then drawPrimitive and
 * drawControl route painting to drawMenuGround and drawMenuItem. Those parts share pixel offsets
 * and the image column's width, so a change to one has to be carried to the others.
 */
#include "components/TsSkinStyle.h"

#include "components/Painting.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

using namespace Qt::StringLiterals;

// The sections are looked up once, here, so another skin takes effect through a new style object.
// QProxyStyle takes ownership of the Fusion style passed to it.
TsSkinStyle::TsSkinStyle(const TsSkin &skin, const QString &icoLineSection, bool skinButtons)
    : QProxyStyle(QStyleFactory::create(u"Fusion"_s)),
      form_(skin.section(u"FORM"_s)),
      edit_(skin.section(u"EDIT"_s)),
      icoLine_(skin.section(icoLineSection)),
      menu_(skin.section(u"MENU"_s)),
      button_(skin.section(u"BUTTON"_s)),
      skinButtons_(skinButtons)
{
}

void TsSkinStyle::apply(
    const TsSkin &skin, const QString &icoLineSection, const QStringList &thirdButtons)
{
    auto *style = new TsSkinStyle(skin, icoLineSection, thirdButtons.contains(u"TButton"_s));
    QApplication::setStyle(style); // the application owns it
    // The style is still alive after the handover, as setStyle deletes only the style it replaces.
    // Controls left to Fusion get the skin's colours through this palette.
    QApplication::setPalette(style->standardPalette());
    QFont menuFont = QApplication::font("QMenu");
    // A size in pixels replaces any point size, which keeps the text in proportion to item heights
    // that are also given in pixels.
    menuFont.setPixelSize(skin.section(u"MENU"_s).number(u"FontSize"_s, 12));
    QApplication::setFont(menuFont, "QMenu");
}

// Starts from Fusion's palette, so roles not set here keep usable colours. Calling setColor
// without a group sets a role for active, inactive and disabled widgets alike.
QPalette TsSkinStyle::standardPalette() const
{
    QPalette colours = baseStyle()->standardPalette();
    colours.setColor(QPalette::Window, form_.color(u"Color"_s));
    colours.setColor(QPalette::WindowText, form_.color(u"FontColor"_s));
    colours.setColor(QPalette::Button, button_.color(u"Color"_s));
    colours.setColor(QPalette::ButtonText, button_.color(u"FontColor"_s));
    colours.setColor(QPalette::Base, edit_.color(u"Color"_s));
    colours.setColor(QPalette::Text, edit_.color(u"FontColor"_s));
    colours.setColor(QPalette::Highlight, edit_.color(u"SelectionColor"_s));
    colours.setColor(QPalette::HighlightedText, edit_.color(u"SelectionFontColor"_s));
    return colours;
}

// WA_Hover makes Qt repaint a widget as the pointer enters or leaves; without it the hot colours
// in drawPrimitive could appear late or linger.
void TsSkinStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    // The border follows the pointer and the focus.
    if (qobject_cast<QLineEdit *>(widget) || (skinButtons_ && qobject_cast<QPushButton *>(widget)))
        widget->setAttribute(Qt::WA_Hover);
}

int TsSkinStyle::pixelMetric(
    PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_MenuPanelWidth:
        // With the horizontal margin of 0 below, this puts items at x = 1. drawMenuGround and
        // drawMenuItem have that 1 written into their own offsets.
        return 1;
    case PM_MenuHMargin:
        return 0;
    case PM_MenuVMargin:
        return 2;
    case PM_SmallIconSize:
        // Applies to menus only and matches the 16 by 16 image that drawMenuItem paints; other
        // widgets keep Fusion's size.
        if (qobject_cast<const QMenu *>(widget))
            return 16;
        break;
    case PM_SubMenuOverlap:
        return 0;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int TsSkinStyle::styleHint(
    StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *data) const
{
    if (hint == SH_Menu_FlashTriggeredItem || hint == SH_Menu_FadeOutOnHide)
        return 0;
    if (hint == SH_Menu_SpaceActivatesItem)
        return 1; // as Return does, in every menu

    return QProxyStyle::styleHint(hint, option, widget, data);
}

QSize TsSkinStyle::sizeFromContents(
    ContentsType type, const QStyleOption *option, const QSize &size, const QWidget *widget) const
{
    if (type == CT_MenuItem) {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (item && item->menuItemType == QStyleOptionMenuItem::Separator)
            return QSize(size.width(), menu_.number(u"SeparatorHeight"_s, 7));
        if (item) {
            const QFontMetrics metrics(item->font);
            const QString &caption = item->text;
            const qsizetype tab = caption.indexOf(u'\t');
            // Text after a tab is the shortcut. Without a tab the index is -1, and left(-1)
            // returns the whole caption. With a 26-pixel column, a 60-pixel caption and a 40-pixel
            // shortcut, the width is 26 + 10 + 60 + 16 + 40 + 28 = 180.
            int width = iconColumnWidth() + 10 + metrics.horizontalAdvance(caption.left(tab));
            if (tab >= 0)
                width += 16 + metrics.horizontalAdvance(caption.mid(tab + 1));
            width += 28; // room for a submenu's arrow, and the right margin
            // With the default of 22, a font 15 pixels high gives max(22, 21) = 22, and one 20
            // pixels high gives 26.
            return QSize(width, qMax(menu_.number(u"ItemHeight"_s, 22), metrics.height() + 6));
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

// Paints only the part of the ground inside the given rectangle. The panel, each item and the
// empty area all use it, and the column's place comes from the menu, not the item, so the strips
// line up.
void TsSkinStyle::drawMenuGround(QPainter *painter, const QRect &rect, const QWidget *menu) const
{
    painter->fillRect(rect, menu_.color(u"Color"_s));
    // The image column runs the menu's full height, inside its border.
    const int left = menu ? 1 : rect.left();
    // With a menu and a width of 26, the column covers x = 1 to 26 and the dividing line falls at
    // 27.
    const QRect column(left, rect.top(), iconColumnWidth(), rect.height());
    QLinearGradient band(column.topLeft(), column.topRight());
    band.setColorAt(0, icoLine_.color(u"ColorLeft"_s));
    band.setColorAt(1, icoLine_.color(u"ColorRight"_s));
    // The intersection keeps the band from spilling out of a rectangle that covers just part of
    // the column.
    painter->fillRect(column.intersected(rect), band);
    painter->setPen(icoLine_.color(u"LineColor"_s));
    const int x = column.right() + 1;
    if (x >= rect.left() && x <= rect.right())
        painter->drawLine(x, rect.top(), x, rect.bottom());
}

void TsSkinStyle::drawMenuItem(
    const QStyleOptionMenuItem *item, QPainter *painter, const QWidget *menu) const
{
    const QRect r = item->rect;
    // The item repaints its own ground first, which clears an earlier highlight.
    drawMenuGround(painter, r, menu);
    const int textLeft = 1 + iconColumnWidth() + 9;
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        painter->setPen(menu_.color(u"SeparatorColor"_s));
        const int y = r.center().y();
        painter->drawLine(textLeft - 4, y, r.right() - 4, y);
        return;
    }
    const bool enabled = item->state & State_Enabled;
    // A disabled item gets no highlight even when the menu reports it as selected.
    const bool selected = enabled && (item->state & State_Selected);
    if (selected) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(menu_.color(u"SelectedBorderColor"_s));
        painter->setBrush(menu_.color(u"SelectedColor"_s));
        // The half-pixel inset centres the one-pixel outline on whole pixels, so its straight
        // edges stay sharp; the extra 2 leaves a gap at either side.
        painter->drawRoundedRect(QRectF(r).adjusted(2.5, 0.5, -2.5, -0.5), 2, 2);
        painter->restore();
    }
    // The image column: the item's image, or the check mark of a checked item.
    const QRect column(1, r.top(), iconColumnWidth(), r.height());
    // The image takes precedence: a checked item that has an icon shows no check mark.
    if (!item->icon.isNull()) {
        const QPixmap image = item->icon.pixmap(QSize(16, 16),
            painter->device()->devicePixelRatio(), enabled ? QIcon::Normal : QIcon::Disabled);
        // An integer centre rounds down for an even width, hence 7 and not 8. For a column from 1
        // to 26 the centre is 13, and the image covers 6 to 21 with five pixels free on each side.
        painter->drawPixmap(
            QRect(QPoint(column.center().x() - 7, column.center().y() - 7), QSize(16, 16)), image);
    } else if (item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(
            QPen(menu_.color(u"CheckColor"_s), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = QRectF(column).center();
        const QPointF mark[] = { c + QPointF(-4, 0), c + QPointF(-1, 3), c + QPointF(4.5, -3.5) };
        painter->drawPolyline(mark, 3);
        painter->restore();
    }
    const QColor textColour = !enabled ? menu_.color(u"DisabledFontColor"_s)
        : selected                     ? menu_.color(u"SelectedFontColor"_s)
                                       : menu_.color(u"FontColor"_s);
    painter->setPen(textColour);
    painter->setFont(item->font);
    const QString &caption = item->text;
    const qsizetype tab = caption.indexOf(u'\t');
    // Caption and shortcut share this rectangle, aligned to opposite ends. For an item at x = 1
    // that is 180 wide, it runs from 36 to 159, clear of the submenu arrow at about 167 to 171.
    const QRect textRect(textLeft, r.top(), r.right() - textLeft - 20, r.height());
    painter->drawText(
        textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, caption.left(tab));
    if (tab >= 0)
        painter->drawText(textRect, Qt::AlignRight | Qt::AlignVCenter, caption.mid(tab + 1));
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(textColour);
        const QPointF tip(r.right() - 9, r.center().y() + 0.5);
        const QPointF arrow[] = { tip + QPointF(-4, -4), tip, tip + QPointF(-4, 4) };
        painter->drawPolygon(arrow, 3);
        painter->restore();
    }
}

void TsSkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    switch (element) {
    case PE_PanelMenu:
        drawMenuGround(painter, option->rect, widget);
        return;
    case PE_FrameMenu:
        fillFrame(*painter, option->rect, menu_.color(u"BorderColor"_s));
        return;
    case PE_PanelLineEdit: {
        painter->fillRect(option->rect, edit_.color(u"Color"_s));
        // Focus wins over hover, so an edit being typed in keeps its focused border under the
        // pointer.
        const QColor border = (option->state & State_HasFocus)
            ? edit_.color(u"BorderColorFocused"_s)
            : (option->state & State_MouseOver) ? edit_.color(u"BorderColorHot"_s)
                                                : edit_.color(u"BorderColor"_s);
        fillFrame(*painter, option->rect, border);
        return;
    }
    case PE_FrameLineEdit:
        // Passing this on would let Fusion draw its own frame as well.
        return; // drawn with the panel
    case PE_PanelButtonCommand:
        if (skinButtons_) {
            // State_On makes a checked button look held down. Pressed also wins over hot, and uses
            // one colour at both stops, which gives a flat ground.
            const bool pressed = option->state & (State_Sunken | State_On);
            const bool hot = option->state & State_MouseOver;
            QLinearGradient ground(option->rect.topLeft(), option->rect.bottomLeft());
            ground.setColorAt(0,
                pressed ? button_.color(u"PressedColor"_s)
                        : button_.color(hot ? u"HotColor"_s : u"Color"_s));
            ground.setColorAt(1,
                pressed ? button_.color(u"PressedColor"_s)
                        : button_.color(hot ? u"HotColorBottom"_s : u"ColorBottom"_s));
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(button_.color(u"BorderColor"_s));
            painter->setBrush(ground);
            painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
            painter->restore();
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void TsSkinStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
    const QWidget *widget) const
{
    switch (element) {
    case CE_MenuItem:
        // An option of another type fails the cast and goes to Fusion.
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            drawMenuItem(item, painter, widget);
            return;
        }
        break;
    case CE_MenuEmptyArea:
        // Continues the image column through space that no item covers.
        drawMenuGround(painter, option->rect, widget);
        return;
    case CE_PushButtonLabel:
        if (skinButtons_) {
            if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
                // The option is const, so the colour is changed in a copy. Fusion then lays out
                // the text and icon as usual, with the skin's font colour in place of the widget's
                // own ButtonText.
                QStyleOptionButton recoloured = *button;
                recoloured.palette.setColor(QPalette::ButtonText, button_.color(u"FontColor"_s));
                QProxyStyle::drawControl(element, &recoloured, painter, widget);
                return;
            }
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}
