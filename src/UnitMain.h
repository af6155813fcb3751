// The client's main window: its creation steps, layout, window operations, notification-area
// icon and the handlers of its controls.
#pragma once

#include "content/CrashReloads.h"
#include "content/NetworkRetry.h"
#include "content/NewWindowGate.h"
#include "site_config.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <optional>

class DefaultBrowser;
class OtherProgramQuestion;
class QAction;
class QMenu;
class TFormAbout;
class TEmbeddedWB;
class TRzBmpButton;
class TTrayIcon;
class TsEdit;
class TsSkinManager;
class TsSkinProvider;
class TsTitleBar;
class TsfFlashPlayer;

class TFormMain : public QWidget {
    Q_OBJECT
public:
    explicit TFormMain(DefaultBrowser &browser, QWidget *parent = nullptr);
    ~TFormMain() override;

    // The window's caption, which is also the name desktops show for the application (its tray
    // icon, its entry for screen readers).
    static inline const QString kCaption = QString::fromUtf8(site_config::kProductName);

    // The fixed layout, in pixels of the client area.
    static constexpr QSize kClientSize { 700, 425 };
    static constexpr QRect kWebPaneBounds { 0, 30, 700, 394 };
    // The title bar's items, left to right; the others are gaps.
    enum TitleBarItem { kLoginItem = 0, kRegisterItem = 2, kMoreItem = 4 };

    // The first showing, as the message loop does it: centred in the screen's work area.
    void showCentred();

    // Window operations.
    // `usersActivationToken`: the activation token of another copy's restore request (empty when
    // it had none), or the one a panel gave with a click on the icon; none when the client
    // itself asks.
    void ShowMainPanel(const std::optional<QString> &usersActivationToken = std::nullopt);
    void HideToTray();
    void ToggleStayOnTop();
    void ExitClient();

    // A later copy of the client asked this one to come to the front.
    void RestoreRequest(const QString &activationToken);
    // The session ends (or the process is told to terminate): consent, and end.
    void WMQueryEndSession();

    // Hands an address to the user's default browser: web and mail addresses at once, another
    // program's once the user has said yes (now or before), local things never.
    void OpenInDefaultBrowser(const QString &address);
    // The question open now about a link to another program, if any.
    OtherProgramQuestion *otherProgramQuestion() const;
    void RefreshWebPane();
    void RefreshFlashStrip();

    // The About window the commands show; it lives beside this one.
    void setAboutWindow(TFormAbout *about) { FormAbout = about; }
    // The 700 x 425 area inside the frame, below the title bar, that holds the controls.
    QWidget *clientArea() const { return clientArea_; }

    // Components.
    TsSkinManager *sSkinManager1 = nullptr;
    TsSkinProvider *sSkinProvider1 = nullptr;
    TsTitleBar *sTitleBar1 = nullptr;
    TEmbeddedWB *EmbeddedWB1 = nullptr;
    TsEdit *sEditSearch = nullptr;
    TRzBmpButton *RzBmpButtonSearch = nullptr;
    TRzBmpButton *RzBmpButtonRefresh = nullptr;
    TsfFlashPlayer *sfFlashPlayer1 = nullptr;
    TTrayIcon *TrayIcon1 = nullptr;
    // The more menu, from the title bar.
    QMenu *PopupMenuMore = nullptr;
    QAction *N1 = nullptr, *N2 = nullptr, *N3 = nullptr, *N4 = nullptr, *N7 = nullptr,
            *N5 = nullptr, *N8 = nullptr, *N6 = nullptr;
    // The notification-area icon's menu and its related-sites submenu (N11).
    QMenu *PopupMenuTrayIcon = nullptr;
    QAction *PMTIAbout = nullptr, *N10 = nullptr, *N11 = nullptr, *N9 = nullptr, *N16 = nullptr,
            *N17 = nullptr, *N15 = nullptr, *N12 = nullptr, *N14 = nullptr, *N13 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    class ClientArea;
    void createComponents();
    void createSkinManager();
    void createMenus();
    void createTitleBar();
    void FormCreate();
    void FormCloseQuery(bool &CanClose);
    void FormResize();
    void FormPaint();
    void TrayIcon1Click(const std::optional<QString> &activationToken);
    void TrayIcon1MenuRequest();
    void sTitleBar1Items0Click();
    void sTitleBar1Items1Click();
    void N1Click();
    void N2Click();
    void N3Click();
    void N4Click();
    void N5Click();
    void N6Click();
    void N9Click();
    void N10Click();
    void N12Click();
    void N13Click();
    void N16Click();
    void N17Click();
    void PMTIAboutClick();
    void RzBmpButtonRefreshClick();
    void showAboutWindow();
    void RzBmpButtonSearchClick();
    void EmbeddedWB1DocumentComplete(const QString &URL);
    void EmbeddedWB1NavigateError(const QString &URL, LoadFailure failure, int StatusCode);
    void EmbeddedWB1NewWindow3(
        quint32 dwFlags, const QString &bstrUrlContext, const QString &bstrUrl);
    void EmbeddedWB1OtherProgramLink(const QString &address);
    void EmbeddedWB1ReloadRequested(bool bypassingCaches);
    void EmbeddedWB1FileDownload(const QString &address);
    QNetworkRequest miniPageCheck() const;
    void paneRetryDue();
    void paneCrashReloadDue();
    void paneCrashedTooOften();
    void askBeforeOpening(const QString &address);
    void sfFlashPlayer1OpenUrl(const QString &address, bool userInitiated);

    bool Showing() const;
    void SetFocus(const std::optional<QString> &usersActivationToken = std::nullopt);
    void restoreNormalState();

    DefaultBrowser &browser_;
    QElapsedTimer clock_; // steady, from the window's creation
    // The banner's requests, let through only for the user's clicks on it. (The engine does
    // not tell whether a click started a movie's navigation.)
    NewWindowGate bannerNewWindows_;
    // The mini page, loaded again by itself after the network failed it.
    NetworkRetry paneRetry_;
    // The pane's page, loaded again by itself after its renderer crashed.
    CrashReloads paneCrashReloads_;
    QString paneCrashedAddress_;
    QPointer<OtherProgramQuestion> otherProgramQuestion_;
    TFormAbout *FormAbout = nullptr;
    QWidget *clientArea_ = nullptr;
};
