// The main window's title bar. Its items and drawing are added with the window's own frame;
// until then the window manager's title bar stands in, and this holds the bar's settings.
#pragma once

#include <QObject>

class TsTitleBar : public QObject {
    Q_OBJECT
public:
    explicit TsTitleBar(QObject *parent = nullptr) : QObject(parent) { }

    bool ShowCaption = false;
};
