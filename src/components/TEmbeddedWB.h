// The web pane component: a Qt WebEngine view with the navigation the client relies on.
#pragma once

#include <QWebEngineView>

class TEmbeddedWB : public QWebEngineView {
    Q_OBJECT
public:
    explicit TEmbeddedWB(QWidget *parent = nullptr);

    // Starts loading `address` (a web address or a local file path) as the pane's top-level
    // document and returns at once.
    void Navigate(const QString &address);

    // The address as the engine is told it: local paths become file URLs.
    static QUrl urlForAddress(const QString &address);
};
