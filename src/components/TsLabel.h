// A transparent one-line label that keeps its left and top edges and grows to the right with its
// text.
#pragma once

#include <QLabel>

class TsLabel : public QLabel {
    Q_OBJECT
public:
    explicit TsLabel(QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    // Tahoma at a character height in pixels, and a colour.
    void setLook(int pixelHeight, bool bold, const QColor &colour, int height);
    void setTextColour(const QColor &colour);

private:
    int height_ = 16;
};
