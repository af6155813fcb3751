// The banner strip: a rectangle of the main window's client area that shows the site's banner.
#pragma once

#include <QWidget>

class TsfFlashPlayer : public QWidget {
    Q_OBJECT
public:
    explicit TsfFlashPlayer(QWidget *parent = nullptr);

    void setWidth(int width);
    void setHeight(int height);
    void setTop(int top);
    void setLeft(int left);
};
