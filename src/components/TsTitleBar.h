// A window's own title bar, drawn in the skin's colours: the title image (or the caption) at the
// left, right-aligned items (menu-style buttons with glyphs and fixed gaps), and the window's
// minimise and close buttons. Dragging the bar moves the window.
#pragma once

#include "components/TsSkin.h"

#include <QAbstractButton>
#include <QList>
#include <QPixmap>
#include <QWidget>

class QMenu;

class TsTitleBar : public QWidget {
    Q_OBJECT
public:
    enum Style { bsMenu, bsSpacing };
    struct Item {
        Style style = bsMenu;
        QSize size;
        QPixmap glyph;
        QString accessibleName;
        QMenu *DropdownMenu = nullptr; // opened on the press, below the item
    };

    explicit TsTitleBar(QWidget *window);

    bool ShowCaption = false;
    void setTitleImage(const QPixmap &image);
    void setMinimizeButton(bool shown);
    // The skin's section for the window (colours, caption height and buttons).
    void setSkin(const TsSkinSection &form);
    // Drawn as the active window's bar, or dimmed.
    void setActive(bool active);

    // The skin's caption height, or more where the title image needs it.
    int preferredHeight() const;

    // Items are right-aligned, placed left to right in the order added.
    void addItem(const Item &item);
    // The button of item `index`; nullptr for a gap.
    QAbstractButton *itemButton(int index) const { return items_.value(index).button; }
    QAbstractButton *minimizeButton() const { return minimize_; }
    QAbstractButton *closeButton() const { return close_; }
    // Opens the drop-down menu of item `index` below it, as a press on it does.
    void openDropdown(int index);

signals:
    // The item at `index` was clicked (pressed and released over it). Items with a drop-down
    // menu open it instead.
    void itemClick(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Placed {
        Item item;
        QAbstractButton *button = nullptr;
    };
    void layoutItems();
    QSize titleImageSize() const; // in logical pixels, whichever drawing it is

    TsSkinSection skin_;
    bool active_ = true;
    QPixmap titleImage_;
    QList<Placed> items_;
    QAbstractButton *minimize_ = nullptr;
    QAbstractButton *close_ = nullptr;
};
