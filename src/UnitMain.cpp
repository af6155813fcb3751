#include "UnitMain.h"

#include "UnitAbout.h"

#include "components/Accessibility.h"
#include "components/Artwork.h"
#include "components/FormDefaults.h"
#include "components/OtherProgramQuestion.h"
#include "components/SiteTimeouts.h"
#include "components/TEmbeddedWB.h"
#include "components/TRzBmpButton.h"
#include "components/TTrayIcon.h"
#include "components/TsEdit.h"
#include "components/TsSkinManager.h"
#include "components/TsSkinProvider.h"
#include "components/TsTitleBar.h"
#include "components/TsfFlashPlayer.h"
#include "content/SiteAddresses.h"
#include "content/SiteSearch.h"
#include "content/WebPane.h"
#include "platform/ClientLog.h"
#include "platform/DefaultBrowser.h"
#include "platform/FpuControl.h"
#include "platform/SchemeChoices.h"
#include "platform/SchemeHandler.h"
#include "platform/WindowActivation.h"
#include "platform/WindowManagerHints.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QShortcut>
#include <QWebEngineProfile>

#include <algorithm>

using namespace Qt::StringLiterals;

// The area below the title bar; its paint is the window's paint handler.
class TFormMain::ClientArea : public QWidget {
public:
    explicit ClientArea(TFormMain *form) : QWidget(form), form_(form)
    {
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent *) override { form_->FormPaint(); }

private:
    TFormMain *form_;
};

TFormMain::TFormMain(DefaultBrowser &browser, QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowCloseButtonHint),
      browser_(browser)
{
    browser_.setMainWindow(this);
    accessibility::setRole(this, QAccessible::Window);
    clock_.start();
    createComponents();
    FormCreate();
}

TFormMain::~TFormMain() = default;

// The window and its components as they are stored, before the creation steps run.
void TFormMain::createComponents()
{
    createSkinManager();
    setFont(tahoma());

    clientArea_ = new ClientArea(this);
    createMenus();
    createTitleBar();
    sSkinProvider1 = new TsSkinProvider(this, clientArea_, sTitleBar1);

    EmbeddedWB1 = new TEmbeddedWB(clientArea_);
    EmbeddedWB1->setAccessibleName(QStringLiteral("迷你版页面")); // the page's own tree is inside
    EmbeddedWB1->setUserInterfaceOptions(TEmbeddedWB::DontUse3DBorders
        | TEmbeddedWB::DontUseScrollBars | TEmbeddedWB::EnablesFormsAutoComplete
        | TEmbeddedWB::EnableThemes);
    EmbeddedWB1->setDisableCtrlShortcuts(QStringLiteral("N"));
    EmbeddedWB1->setPrintOptions({ QPageLayout::Portrait, QStringLiteral("<HTML></HTML>") });
    connect(
        EmbeddedWB1, &TEmbeddedWB::DocumentComplete, this, &TFormMain::EmbeddedWB1DocumentComplete);
    connect(EmbeddedWB1, &TEmbeddedWB::NavigateError, this, &TFormMain::EmbeddedWB1NavigateError);
    connect(EmbeddedWB1, &TEmbeddedWB::NewWindow3, this, &TFormMain::EmbeddedWB1NewWindow3);
    connect(
        EmbeddedWB1, &TEmbeddedWB::OtherProgramLink, this, &TFormMain::EmbeddedWB1OtherProgramLink);
    connect(
        EmbeddedWB1, &TEmbeddedWB::ReloadRequested, this, &TFormMain::EmbeddedWB1ReloadRequested);
    connect(EmbeddedWB1, &TEmbeddedWB::FileDownload, this, &TFormMain::EmbeddedWB1FileDownload);
    EmbeddedWB1->setLinkMayLeave(
        [](const QString &address) { return handOverRule(address) != HandOver::Never; });
    paneRetry_.setObjectName(u"the mini page"_s); // in the debug lines
    paneCrashReloads_.setObjectName(u"the web pane"_s);
    connect(&paneRetry_, &NetworkRetry::retryDue, this, &TFormMain::paneRetryDue);
    connect(&paneCrashReloads_, &CrashReloads::reloadDue, this, &TFormMain::paneCrashReloadDue);
    connect(
        &paneCrashReloads_, &CrashReloads::tooManyCrashes, this, &TFormMain::paneCrashedTooOften);

    sEditSearch = new TsEdit(clientArea_);
    sEditSearch->setText(QStringLiteral("sEditSearch"));
    sEditSearch->setAccessibleName(QStringLiteral("搜索"));

    RzBmpButtonSearch = new TRzBmpButton(clientArea_);
    RzBmpButtonSearch->setTransparentColor(QColor::fromRgb(artwork::kTransparentColour));
    RzBmpButtonSearch->setUpImage(artwork::searchButton());
    RzBmpButtonSearch->setAccessibleName(QStringLiteral("搜索"));
    connect(RzBmpButtonSearch, &TRzBmpButton::clicked, this, &TFormMain::RzBmpButtonSearchClick);

    RzBmpButtonRefresh = new TRzBmpButton(clientArea_);
    RzBmpButtonRefresh->setTransparentColor(QColor::fromRgb(artwork::kTransparentColour));
    RzBmpButtonRefresh->setUpImage(artwork::refreshButton());
    RzBmpButtonRefresh->setHotImage(artwork::refreshButtonHot());
    RzBmpButtonRefresh->setAccessibleName(QStringLiteral("刷新"));
    connect(RzBmpButtonRefresh, &TRzBmpButton::clicked, this, &TFormMain::RzBmpButtonRefreshClick);

    sfFlashPlayer1 = new TsfFlashPlayer(clientArea_);
    accessibility::hideFromTree(sfFlashPlayer1); // the banner is decoration
    connect(sfFlashPlayer1, &TsfFlashPlayer::OpenUrl, this, &TFormMain::sfFlashPlayer1OpenUrl);
    connect(sfFlashPlayer1, &TsfFlashPlayer::UserInput, this,
        [this] { bannerNewWindows_.userGesture(clock_.elapsed()); });

    setTabOrder(EmbeddedWB1, sEditSearch);
    setTabOrder(sEditSearch, RzBmpButtonSearch);
    setTabOrder(RzBmpButtonSearch, RzBmpButtonRefresh);

    TrayIcon1 = new TTrayIcon(this);
    TrayIcon1->setIcon(artwork::applicationIcon());
    TrayIcon1->setPopupMenu(PopupMenuTrayIcon);
    connect(TrayIcon1, &TTrayIcon::Click, this, &TFormMain::TrayIcon1Click);
    connect(TrayIcon1, &TTrayIcon::MenuRequest, this, &TFormMain::TrayIcon1MenuRequest);
}

// The skin applies from the window's creation to the end of the run, to every window.
void TFormMain::createSkinManager()
{
    sSkinManager1 = new TsSkinManager(this);
    sSkinManager1->InternalSkins = { TsSkinManager::builtInSkin() };
    sSkinManager1->SkinName = sSkinManager1->InternalSkins.first().Name;
    sSkinManager1->ExtendedBorders = true;
    sSkinManager1->SkinnedPopups = true;
    sSkinManager1->MenuSupport = { QStringLiteral("ICOLINE"), false };
    sSkinManager1->SkinningRules
        = TsSkinManager::srStdForms | TsSkinManager::srStdDialogs | TsSkinManager::srThirdParty;
    sSkinManager1->ThirdButtons = { QStringLiteral("TButton") };
    sSkinManager1->activate();
}

void TFormMain::createMenus()
{
    const auto item = [this](QMenu *menu, const QString &caption, void (TFormMain::*handler)()) {
        QAction *action = menu->addAction(caption);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };

    PopupMenuMore = new QMenu(this);
    N1 = item(PopupMenuMore, QStringLiteral("刷新"), &TFormMain::N1Click);
    N1->setIcon(artwork::refreshMenuImage());
    N2 = PopupMenuMore->addAction(QStringLiteral("置于最前"));
    N2->setCheckable(true);
    N2->setChecked(false);
    connect(N2, &QAction::triggered, this, [this] {
        // Qt (6.4) ticks a checkable item itself before it reports the choice; the mark is
        // ToggleStayOnTop's alone, so that tick is taken back first.
        N2->setChecked(!N2->isChecked());
        N2Click();
    });
    N3 = item(PopupMenuMore, QStringLiteral("反馈信息"), &TFormMain::N3Click);
    N4 = item(PopupMenuMore, QStringLiteral("访问官方网站"), &TFormMain::N4Click);
    N7 = PopupMenuMore->addSeparator();
    N5 = item(PopupMenuMore, QStringLiteral("关于我们"), &TFormMain::N5Click);
    N8 = PopupMenuMore->addSeparator();
    N6 = item(PopupMenuMore, QStringLiteral("退出"), &TFormMain::N6Click);

    PopupMenuTrayIcon = new QMenu(this);
    PMTIAbout = item(PopupMenuTrayIcon, QStringLiteral("关于我们"), &TFormMain::PMTIAboutClick);
    PMTIAbout->setIcon(artwork::aboutMenuImage());
    N10 = item(PopupMenuTrayIcon, QStringLiteral("访问官方网站"), &TFormMain::N10Click);
    QMenu *relatedSites = PopupMenuTrayIcon->addMenu(QStringLiteral("相关网站"));
    N11 = relatedSites->menuAction();
    N9 = item(relatedSites, QStringLiteral("Mirvoss"), &TFormMain::N9Click);
    N16 = item(relatedSites, QStringLiteral("Zandrel"), &TFormMain::N16Click);
    N17 = item(relatedSites, QStringLiteral("Tolquin"), &TFormMain::N17Click);
    N15 = PopupMenuTrayIcon->addSeparator();
    N12 = item(PopupMenuTrayIcon, QStringLiteral("打开主面板"), &TFormMain::N12Click);
    N14 = PopupMenuTrayIcon->addSeparator();
    N13 = item(PopupMenuTrayIcon, QStringLiteral("退出"), &TFormMain::N13Click);
}

void TFormMain::createTitleBar()
{
    sTitleBar1 = new TsTitleBar(this);
    sTitleBar1->ShowCaption = false;
    sTitleBar1->setTitleImage(artwork::titleImage());
    using Bar = TsTitleBar;
    // Each item at its index; the others are the gaps between them.
    QList<TsTitleBar::Item> items(kMoreItem + 1, { Bar::bsSpacing, QSize(2, 20), {}, {} });
    items[kLoginItem]
        = { Bar::bsMenu, QSize(40, 20), artwork::loginGlyph(), QStringLiteral("登陆") };
    items[kRegisterItem]
        = { Bar::bsMenu, QSize(40, 20), artwork::registerGlyph(), QStringLiteral("注册") };
    items[kMoreItem] = { Bar::bsMenu, QSize(27, 18), artwork::moreGlyph(), QStringLiteral("菜单"),
        PopupMenuMore };
    for (const TsTitleBar::Item &item : std::as_const(items))
        sTitleBar1->addItem(item);
    // The more menu from the keyboard: F10, as a menu bar opens, or the menu key.
    for (const QKeySequence &keys : { QKeySequence(Qt::Key_F10), QKeySequence(Qt::Key_Menu) }) {
        auto *shortcut = new QShortcut(keys, this);
        connect(
            shortcut, &QShortcut::activated, this, [this] { sTitleBar1->openDropdown(kMoreItem); });
    }
    connect(sTitleBar1, &TsTitleBar::itemClick, this, [this](int index) {
        if (index == kLoginItem)
            sTitleBar1Items0Click();
        else if (index == kRegisterItem)
            sTitleBar1Items1Click();
    });
}

void TFormMain::FormCreate()
{
    fpu::maskZeroDivideException();
    BuildSiteAddresses();
    // A retry of the mini page asks the site first: one that fails again leaves the error page.
    paneRetry_.checkBeforeRetrying(miniPageCheck());
    sSkinProvider1->setClientSize(kClientSize, false);
    setWindowTitle(kCaption);

    EmbeddedWB1->resize(kWebPaneBounds.size());
    EmbeddedWB1->move(kWebPaneBounds.topLeft());
    EmbeddedWB1->Navigate(LoadingPageUrl());

    sEditSearch->setText(QString());
    // No more than can go into a search address: a huge paste is cut at once, not laid out.
    sEditSearch->setMaxLength(int(kMaxSearchAddressLength));
    sEditSearch->resize(100, 22);
    sEditSearch->move(540, 0);

    RzBmpButtonSearch->move(639, 0);
    RzBmpButtonRefresh->move(669, 0);

    TrayIcon1->setTitle(windowTitle());
    TrayIcon1->setHint(windowTitle());
    TrayIcon1->setVisible(true);
}

void TFormMain::showCentred()
{
    centreInWorkArea(this);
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

void TFormMain::SetFocus(const std::optional<QString> &usersActivationToken)
{
    // A minimized window cannot take the focus without being restored, which is not asked here.
    if (isActiveWindow() || isMinimized())
        return;
    // Only a token speaks for the user: another copy's (the user's launch) or a panel's (a click
    // on the icon it draws). Without one the request is Qt's, which the desktop may refuse.
    if (usersActivationToken)
        activateOnRequest(this, *usersActivationToken);
    else
        activateOwnWindow(this);
}

void TFormMain::ShowMainPanel(const std::optional<QString> &usersActivationToken)
{
    restoreNormalState();
    show();
    raise();
    SetFocus(usersActivationToken);
}

void TFormMain::HideToTray()
{
    // Closing the window answers a question it holds with no.
    if (otherProgramQuestion_)
        otherProgramQuestion_->dismiss();
    // Without a notification area a hidden window could not be reached again.
    if (TrayIcon1->isInNotificationArea())
        hide();
    else
        minimize(this);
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
    qCDebug(instanceLog, "another copy asks for the window (activation token: %s)",
        activationToken.isEmpty() ? "none" : qPrintable(activationToken));
    if (!Showing()) {
        ShowMainPanel(activationToken);
        return;
    }
    bringToFrontOnRequest(this, activationToken, [this] { restoreNormalState(); });
}

void TFormMain::WMQueryEndSession()
{
    ExitClient();
}

void TFormMain::OpenInDefaultBrowser(const QString &address)
{
    switch (handOverRule(address)) {
    case HandOver::AtOnce:
        browser_.open(address);
        break;
    case HandOver::AskFirst:
        askBeforeOpening(address);
        break;
    case HandOver::Never:
        break;
    }
}

OtherProgramQuestion *TFormMain::otherProgramQuestion() const
{
    return otherProgramQuestion_;
}

// A link to another program goes only once the user has said it may, for this link or for every
// link of its scheme.
void TFormMain::askBeforeOpening(const QString &address)
{
    const QString scheme = leadingScheme(address);
    if (const std::optional<bool> open = scheme_choices::remembered(scheme)) {
        if (*open)
            browser_.open(address);
        return;
    }
    // One question at a time: what pages ask for meanwhile is dropped.
    if (otherProgramQuestion_)
        return;
    otherProgramQuestion_ = new OtherProgramQuestion(address, scheme, this);
    connect(otherProgramQuestion_, &OtherProgramQuestion::answered, this,
        [this, address, scheme](bool open, bool remember) {
            otherProgramQuestion_.clear(); // answered: the next link may ask
            if (remember)
                scheme_choices::remember(scheme, open);
            if (open)
                browser_.open(address);
        });
    findSchemeHandlerName(
        scheme, otherProgramQuestion_, [question = otherProgramQuestion_](const QString &program) {
            if (question)
                question->ask(program);
        });
}

void TFormMain::RefreshWebPane()
{
    paneRetry_.dropPending();
    paneCrashReloads_.reset();
    EmbeddedWB1->Navigate(refreshedFrameAddress());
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
    if (!isErrorPageAddress(URL))
        paneRetry_.settled();
    if (const auto next = addressAfterDocumentComplete(URL))
        EmbeddedWB1->Navigate(*next); // the loading page: the real one comes next
    else
        accessibility::reportPageLoaded(EmbeddedWB1);
}

void TFormMain::EmbeddedWB1NavigateError(const QString &URL, LoadFailure failure, int StatusCode)
{
    const AfterFailedLoad after = afterFailedLoad(URL, failure);
    qCDebug(paneLog) << "the load of" << URL << "failed:" << failure << StatusCode << "then"
                     << after.next.value_or(u"nothing"_s);
    paneRetry_.follow(after.retry);
    if (after.reloadAfterCrash) {
        paneCrashedAddress_ = URL;
        paneCrashReloads_.crashed();
    }
    if (after.next)
        EmbeddedWB1->Navigate(*after.next);
}

// The mini page's headers alone, asked for as the pane asks for the page.
QNetworkRequest TFormMain::miniPageCheck() const
{
    QNetworkRequest check { QUrl(FrameUrl) };
    check.setHeader(
        QNetworkRequest::UserAgentHeader, EmbeddedWB1->page()->profile()->httpUserAgent());
    check.setTransferTimeout(site_timeouts::kAnswerMs);
    return check;
}

void TFormMain::paneRetryDue()
{
    EmbeddedWB1->Navigate(FrameUrl);
}

void TFormMain::paneCrashReloadDue()
{
    EmbeddedWB1->Navigate(addressToReloadAfterCrash(paneCrashedAddress_));
}

// What crashed stays failed: as a renderer that ended.
void TFormMain::paneCrashedTooOften()
{
    if (const auto next = afterFailedLoad(paneCrashedAddress_, LoadFailure::RendererEnded).next)
        EmbeddedWB1->Navigate(*next);
}

void TFormMain::EmbeddedWB1NewWindow3(quint32, const QString &, const QString &bstrUrl)
{
    // The pane opens no window of its own; the address goes to the default browser. Only a
    // click or key of the user's gets this far, one window each (the pane's engine blocks the
    // rest).
    OpenInDefaultBrowser(bstrUrl);
}

void TFormMain::EmbeddedWB1OtherProgramLink(const QString &address)
{
    // The engine lets such a link through only for a click or key of the user's, one each.
    OpenInDefaultBrowser(address);
}

void TFormMain::EmbeddedWB1ReloadRequested(bool bypassingCaches)
{
    // The error page stands for the page that failed: loading that again is the mini page's
    // refresh.
    if (isErrorPageAddress(EmbeddedWB1->url().toString()))
        RefreshWebPane();
    else
        EmbeddedWB1->Reload(bypassingCaches);
}

void TFormMain::EmbeddedWB1FileDownload(const QString &address)
{
    // The client keeps no files: the browser downloads it, where the user keeps downloads.
    OpenInDefaultBrowser(address);
}

void TFormMain::sfFlashPlayer1OpenUrl(const QString &address, bool userInitiated)
{
    if (bannerNewWindows_.admit(userInitiated, clock_.elapsed()))
        OpenInDefaultBrowser(address);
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

bool TFormMain::focusNextPrevChild(bool next)
{
    // Tab goes through the client area in its order, then the title bar's buttons, so that every
    // command can be reached from the keyboard (where Space and Enter press them). Qt's own
    // chain would put the title bar first, and the web engine adds widgets of its own to it.
    const QList<QWidget *> order { EmbeddedWB1, sEditSearch, RzBmpButtonSearch, RzBmpButtonRefresh,
        sTitleBar1->itemButton(kLoginItem), sTitleBar1->itemButton(kRegisterItem),
        sTitleBar1->itemButton(kMoreItem) };
    QWidget *focus = focusWidget();
    const auto at = std::find_if(order.begin(), order.end(),
        [focus](QWidget *widget) { return widget == focus || widget->isAncestorOf(focus); });
    if (at == order.end())
        return QWidget::focusNextPrevChild(next);
    const qsizetype index = at - order.begin();
    const qsizetype to = (index + (next ? 1 : order.size() - 1)) % order.size();
    order.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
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

void TFormMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    paneRetry_.setShown(true);
    paneCrashReloads_.setShown(true);
}

// Hidden to the tray, or minimised where the window system tells (X11, Windows).
void TFormMain::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    paneRetry_.setShown(false);
    paneCrashReloads_.setShown(false);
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

void TFormMain::TrayIcon1Click(const std::optional<QString> &activationToken)
{
    ShowMainPanel(activationToken);
}

void TFormMain::TrayIcon1MenuRequest()
{
    // At the pointer, modal. (The menu's own input grab closes it on a click elsewhere, which
    // is what bringing the window to the foreground first is for elsewhere.)
    PopupMenuTrayIcon->exec(QCursor::pos());
}

void TFormMain::sTitleBar1Items0Click()
{
    OpenInDefaultBrowser(BaseUrl + site_pages::kLogin);
}

void TFormMain::sTitleBar1Items1Click()
{
    OpenInDefaultBrowser(BaseUrl + site_pages::kRegister);
}

void TFormMain::N1Click()
{
    RefreshWebPane();
}

void TFormMain::N2Click()
{
    ToggleStayOnTop();
}

void TFormMain::N3Click()
{
    OpenInDefaultBrowser(BaseUrl + site_pages::kFeedback);
}

void TFormMain::N4Click()
{
    OpenInDefaultBrowser(BaseUrl);
}

void TFormMain::N5Click()
{
    showAboutWindow();
}

void TFormMain::N6Click()
{
    ExitClient();
}

void TFormMain::N9Click()
{
    OpenInDefaultBrowser(PartnerSiteAUrl());
}

void TFormMain::N10Click()
{
    OpenInDefaultBrowser(BaseUrl);
}

void TFormMain::N12Click()
{
    ShowMainPanel();
}

void TFormMain::N13Click()
{
    ExitClient();
}

void TFormMain::N16Click()
{
    OpenInDefaultBrowser(BaseUrl);
}

void TFormMain::N17Click()
{
    OpenInDefaultBrowser(PartnerSiteBUrl());
}

void TFormMain::PMTIAboutClick()
{
    showAboutWindow();
}

void TFormMain::RzBmpButtonRefreshClick()
{
    RefreshWebPane();
    RefreshFlashStrip();
}

void TFormMain::showAboutWindow()
{
    // Shown without waiting for it; there is only ever the one.
    if (FormAbout)
        FormAbout->showAbout();
}
