#include "UnitMain.h"

#include "components/PlaceholderArt.h"
#include "components/TEmbeddedWB.h"
#include "components/TRzBmpButton.h"
#include "components/TTrayIcon.h"
#include "components/TsEdit.h"
#include "components/TsTitleBar.h"
#include "components/TsfFlashPlayer.h"
#include "content/SiteAddresses.h"
#include "content/SiteSearch.h"
#include "content/WebPane.h"
#include "platform/DefaultBrowser.h"
#include "platform/FpuControl.h"
#include "platform/WindowActivation.h"
#include "platform/WindowManagerHints.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QScreen>

namespace {

constexpr int kClientWidth = 700;
constexpr int kClientHeight = 425;

} // namespace

TFormMain::TFormMain(DefaultBrowser &browser, QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      browser_(browser)
{
    createComponents();
    FormCreate();
}

TFormMain::~TFormMain() = default;

// The window and its components as they are stored, before the creation steps run.
void TFormMain::createComponents()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    const QIcon icon = placeholderApplicationIcon();
    setWindowIcon(icon);

    sTitleBar1 = new TsTitleBar(this);
    sTitleBar1->ShowCaption = false;

    EmbeddedWB1 = new TEmbeddedWB(this);
    EmbeddedWB1->setUserInterfaceOptions(TEmbeddedWB::DontUse3DBorders
        | TEmbeddedWB::DontUseScrollBars | TEmbeddedWB::EnablesFormsAutoComplete
        | TEmbeddedWB::EnableThemes);
    EmbeddedWB1->setDisableCtrlShortcuts(QStringLiteral("N"));
    EmbeddedWB1->setPrintOptions({ QPageLayout::Portrait, QStringLiteral("<HTML></HTML>") });
    connect(
        EmbeddedWB1, &TEmbeddedWB::DocumentComplete, this, &TFormMain::EmbeddedWB1DocumentComplete);
    connect(EmbeddedWB1, &TEmbeddedWB::NavigateError, this, &TFormMain::EmbeddedWB1NavigateError);
    connect(EmbeddedWB1, &TEmbeddedWB::NewWindow3, this, &TFormMain::EmbeddedWB1NewWindow3);

    sEditSearch = new TsEdit(this);
    sEditSearch->setText(QStringLiteral("sEditSearch"));

    RzBmpButtonSearch = new TRzBmpButton(this);
    RzBmpButtonSearch->setUpImage(
        placeholderButtonImage(QSize(21, 22), QColor(60, 140, 220), Qt::white));
    connect(RzBmpButtonSearch, &TRzBmpButton::clicked, this, &TFormMain::RzBmpButtonSearchClick);

    RzBmpButtonRefresh = new TRzBmpButton(this);
    RzBmpButtonRefresh->setUpImage(
        placeholderButtonImage(QSize(22, 22), QColor(235, 242, 252), QColor(40, 160, 60)));

    sfFlashPlayer1 = new TsfFlashPlayer(this);
    connect(sfFlashPlayer1, &TsfFlashPlayer::OpenUrl, this, &TFormMain::OpenInDefaultBrowser);

    setTabOrder(EmbeddedWB1, sEditSearch);
    setTabOrder(sEditSearch, RzBmpButtonSearch);
    setTabOrder(RzBmpButtonSearch, RzBmpButtonRefresh);

    TrayIcon1 = new TTrayIcon(this);
    TrayIcon1->setIcon(icon);
    connect(TrayIcon1, &TTrayIcon::Click, this, &TFormMain::TrayIcon1Click);

    N2 = new QAction(QStringLiteral("置于最前"), this);
    N2->setCheckable(true);
    N2->setChecked(false);
}

void TFormMain::FormCreate()
{
    fpu::maskZeroDivideException();
    BuildSiteAddresses();
    setFixedSize(kClientWidth, kClientHeight);
    setWindowTitle(QStringLiteral("Zandrel迷你版"));

    EmbeddedWB1->resize(700, 394);
    EmbeddedWB1->move(0, 30);
    EmbeddedWB1->Navigate(LoadingPageUrl);

    sEditSearch->setText(QString());
    sEditSearch->resize(100, 22);
    sEditSearch->move(540, 0);

    RzBmpButtonSearch->move(639, 0);
    RzBmpButtonRefresh->move(669, 0);

    TrayIcon1->setVisible(true);
    TrayIcon1->setHint(windowTitle());
}

void TFormMain::showCentred()
{
    const QRect area = screen()->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
    show();
}

bool TFormMain::Showing() const
{
    // Visible, minimized or not; false only while hidden in the notification area.
    return isVisible();
}

void TFormMain::restoreNormalState()
{
    if (!(windowState() & Qt::WindowMinimized))
        return;
    // A hidden window only records the state, so that showing it brings it back normal.
    if (Showing())
        showNormal();
    else
        setWindowState(windowState() & ~Qt::WindowMinimized);
}

void TFormMain::SetFocus(const QString &activationToken)
{
    // A minimized window cannot take the focus without being restored, which is not asked here.
    if (isActiveWindow() || isMinimized())
        return;
    activateOnRequest(this, activationToken);
}

void TFormMain::ShowMainPanel(const QString &activationToken)
{
    restoreNormalState();
    show();
    raise();
    SetFocus(activationToken);
}

void TFormMain::HideToTray()
{
    // Without a notification area a hidden window could not be reached again.
    if (TrayIcon1->isInNotificationArea())
        hide();
    else
        showMinimized();
}

void TFormMain::ToggleStayOnTop()
{
    if (N2->isChecked()) {
        N2->setChecked(false);
        setStayOnTop(this, false);
    } else {
        N2->setChecked(true);
        setStayOnTop(this, true);
    }
}

void TFormMain::ExitClient()
{
    // exit(), not quit(): quit() would first ask every window to close, and a close request
    // only hides this one.
    QCoreApplication::exit(0);
}

void TFormMain::RestoreRequest(const QString &activationToken)
{
    if (!Showing()) {
        ShowMainPanel(activationToken);
        return;
    }
    // There is no separate application window that could be minimized here. Bringing a window
    // to the front restores it when it is minimized, as switching to it does.
    restoreNormalState();
    raise();
    activateOnRequest(this, activationToken);
}

void TFormMain::WMQueryEndSession()
{
    ExitClient();
}

void TFormMain::OpenInDefaultBrowser(const QString &address)
{
    if (mayOpenInDefaultBrowser(address))
        browser_.open(address);
}

void TFormMain::RefreshWebPane()
{
    ::RefreshWebPane(*EmbeddedWB1);
}

void TFormMain::RefreshFlashStrip()
{
    sfFlashPlayer1->setMovie(FlashUrl + CacheStamp());
    sfFlashPlayer1->Play();
}

void TFormMain::RzBmpButtonSearchClick()
{
    OpenInDefaultBrowser(searchAddress(sEditSearch->text()));
}

void TFormMain::EmbeddedWB1DocumentComplete(const QString &URL)
{
    if (const auto next = addressAfterDocumentComplete(URL))
        EmbeddedWB1->Navigate(*next);
}

void TFormMain::EmbeddedWB1NavigateError(
    const QString &URL, const QString &, int StatusCode, bool &)
{
    if (const auto next = addressAfterNavigationError(URL, StatusCode))
        EmbeddedWB1->Navigate(*next);
}

void TFormMain::EmbeddedWB1NewWindow3(
    bool &Cancel, quint32, const QString &, const QString &bstrUrl)
{
    Cancel = true;
    OpenInDefaultBrowser(bstrUrl);
}

void TFormMain::FormCloseQuery(bool &CanClose)
{
    if (Showing()) {
        CanClose = false;
        HideToTray();
    } else {
        CanClose = true;
    }
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    bool CanClose = true;
    FormCloseQuery(CanClose);
    if (!CanClose) {
        event->ignore();
        return;
    }
    event->accept();
    ExitClient();
}

void TFormMain::FormResize()
{
    if (Showing())
        SetFocus();
}

void TFormMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TFormMain::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Minimizing and restoring notify as a resize does.
    if (event->type() == QEvent::WindowStateChange)
        FormResize();
}

void TFormMain::FormPaint()
{
    sfFlashPlayer1->setWidth(280);
    sfFlashPlayer1->setHeight(20);
    sfFlashPlayer1->setTop(0);
    sfFlashPlayer1->setLeft(210);
    // Loads only when the address changed: at the first paint and after a refresh.
    sfFlashPlayer1->setMovie(FlashUrl);
    sfFlashPlayer1->Play();
}

void TFormMain::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    FormPaint();
}

void TFormMain::TrayIcon1Click()
{
    ShowMainPanel();
}
