// The main window's own title bar: the title image at the left, right-aligned items (menu-style
// buttons with glyphs and fixed gaps), and the window's minimise and close buttons. Dragging the
// bar moves the window.
#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPixmap>
#include <QWidget>

class QMenu;

class TsTitleBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 52; // the caption height: room for the 50-pixel title image
    static constexpr int kCaptionButtonWidth = 27;
    static constexpr int kCaptionButtonHeight = 20;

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

    // Items are right-aligned, placed left to right in the order added.
    void addItem(const Item &item);
    // The button of item `index`; nullptr for a gap.
    QAbstractButton *itemButton(int index) const { return items_.value(index).button; }
    QAbstractButton *minimizeButton() const { return minimize_; }
    QAbstractButton *closeButton() const { return close_; }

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
    void openDropdown(int index);

    QPixmap titleImage_;
    QList<Placed> items_;
    QAbstractButton *minimize_ = nullptr;
    QAbstractButton *close_ = nullptr;
};
