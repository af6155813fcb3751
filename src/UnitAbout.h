// The About window: the site's picture, an owner notice, a link to the site and the version.
// Created once, hidden, after the main window; closing it (its close box, Escape) only hides it.
// The link is the one place the keyboard goes.
#pragma once

#include <QWidget>

class DefaultBrowser;
class TRzBackground;
class TsSkinProvider;
class TsLabel;
class TsWebLabel;

class TFormAbout : public QWidget {
    Q_OBJECT
public:
    // `owner` is the main window: the About window has no taskbar entry of its own and stays
    // above it.
    TFormAbout(DefaultBrowser &shell, QWidget *owner);

    // Shows the window and brings it to the front; centred the first time only.
    void showAbout();

    // The 438 x 271 area inside the frame, below the title bar, that holds the picture and labels.
    QWidget *clientArea() const { return clientArea_; }

    TsSkinProvider *sSkinProvider1 = nullptr;
    TRzBackground *RzBackground1 = nullptr;
    TsLabel *sLabel1 = nullptr;
    TsWebLabel *sWebLabel1 = nullptr;
    TsLabel *sLabelVersion = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate();

    QWidget *clientArea_ = nullptr;
    bool shownBefore_ = false;
};
