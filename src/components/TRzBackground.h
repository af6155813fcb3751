// A background painter: a vertical gradient over the whole widget and a picture at its own size,
// centred (cropped about its centre when the widget is smaller).
#pragma once

#include <QPixmap>
#include <QWidget>

class TRzBackground : public QWidget {
    Q_OBJECT
public:
    explicit TRzBackground(QWidget *parent = nullptr);

    void setGradient(const QColor &top, const QColor &bottom);
    void setImage(const QPixmap &image);
    // Where the picture goes in an area of this size: quotients rounded toward zero.
    static QPoint imageOrigin(QSize area, QSize image);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor top_;
    QColor bottom_;
    QPixmap image_;
};
