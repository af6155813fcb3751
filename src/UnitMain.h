// The client's main window: its creation steps, layout, window operations, notification-area
// icon and the handlers of its controls.
#pragma once

#include <QWidget>

class DefaultBrowser;
class QAction;
class TEmbeddedWB;
class TRzBmpButton;
class TTrayIcon;
class TsEdit;
class TsTitleBar;
class TsfFlashPlayer;

class TFormMain : public QWidget {
    Q_OBJECT
public:
    explicit TFormMain(DefaultBrowser &browser, QWidget *parent = nullptr);
    ~TFormMain() override;

    // The first showing, as the message loop does it: centred in the screen's work area.
    void showCentred();

    // Window operations.
    void ShowMainPanel(const QString &activationToken = {});
    void HideToTray();
    void ToggleStayOnTop();
    void ExitClient();

    // A later copy of the client asked this one to come to the front.
    void RestoreRequest(const QString &activationToken);
    // The session ends (or the process is told to terminate): consent, and end.
    void WMQueryEndSession();

    // Hands an address to the user's default browser (web and mail addresses only).
    void OpenInDefaultBrowser(const QString &address);
    void RefreshWebPane();
    void RefreshFlashStrip();

    // Components.
    TsTitleBar *sTitleBar1 = nullptr;
    TEmbeddedWB *EmbeddedWB1 = nullptr;
    TsEdit *sEditSearch = nullptr;
    TRzBmpButton *RzBmpButtonSearch = nullptr;
    TRzBmpButton *RzBmpButtonRefresh = nullptr;
    TsfFlashPlayer *sfFlashPlayer1 = nullptr;
    TTrayIcon *TrayIcon1 = nullptr;
    QAction *N2 = nullptr; // "置于最前"; its check mark is the only record of staying on top

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void createComponents();
    void FormCreate();
    void FormCloseQuery(bool &CanClose);
    void FormResize();
    void FormPaint();
    void TrayIcon1Click();
    void RzBmpButtonSearchClick();
    void EmbeddedWB1DocumentComplete(const QString &URL);
    void EmbeddedWB1NavigateError(
        const QString &URL, const QString &Frame, int StatusCode, bool &Cancel);
    void EmbeddedWB1NewWindow3(
        bool &Cancel, quint32 dwFlags, const QString &bstrUrlContext, const QString &bstrUrl);

    bool Showing() const;
    void SetFocus(const QString &activationToken = {});
    void restoreNormalState();

    DefaultBrowser &browser_;
};
