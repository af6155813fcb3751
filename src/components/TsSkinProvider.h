// Skins one window: a frameless native window whose frame, title bar and client background are
// drawn from the skin, with the soft shadow (the extended border) around it where the desktop
// composites. Without an active skin manager the window keeps the system's frame.
#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QSize>

#include <memory>

class BelowKeeper;
class QWidget;
class TsSkinManager;
class TsTitleBar;

class TsSkinProvider : public QObject {
    Q_OBJECT
public:
    // `clientArea` is the form's child that holds its controls; `titleBar` the form's own, or
    // none for a plain one that shows the caption. Call it before the window is first shown.
    TsSkinProvider(QWidget *form, QWidget *clientArea, TsTitleBar *titleBar = nullptr);
    ~TsSkinProvider() override;

    QString SkinSection = QStringLiteral("FORM");

    TsTitleBar *titleBar() const { return titleBar_; }
    // Frame and title bar around the client area.
    QMargins frameMargins() const;
    // Sizes the window for a client area of `size`; a fixed window cannot be resized by the
    // user, a sizeable one can by its edges.
    void setClientSize(QSize size, bool sizeable);
    // The shadow's own window, while one is shown.
    QWidget *shadowWindow() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Shadow;
    class ResizeGrip;
    void skinControls();
    void layout();
    void paintFrame();
    // Shows or hides the shadow as the window and the desktop are now.
    void updateShadow();
    // Keeps the shadow around the window.
    void placeShadow();

    QWidget *form_;
    QWidget *clientArea_;
    TsTitleBar *titleBar_ = nullptr;
    QPointer<TsSkinManager> manager_; // goes before the window when the window is destroyed
    QList<ResizeGrip *> grips_;
    QPointer<Shadow> shadow_;
    std::unique_ptr<BelowKeeper> shadowBelow_;
};
