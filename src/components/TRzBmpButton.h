// A button drawn from bitmaps: exactly the size of its up image, no border and no caption, the
// hand pointer, and a hot image while the pointer is over it and it is not pressed. Pixels of the
// transparent colour are not drawn.
#pragma once

#include <QAbstractButton>
#include <QPixmap>

class TRzBmpButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TRzBmpButton(QWidget *parent = nullptr);

    void setUpImage(const QPixmap &image);
    void setHotImage(const QPixmap &image);
    void setTransparentColor(const QColor &colour);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    const QPixmap &currentImage() const;

    QPixmap masked(const QPixmap &image) const;

    QColor transparent_;
    QPixmap up_;
    QPixmap hot_;
    bool pointerInside_ = false;
};
