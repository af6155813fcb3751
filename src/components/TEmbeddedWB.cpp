#include "components/TEmbeddedWB.h"

#include "content/ProgramSchemes.h"
#include "platform/ClientLog.h"
#include "platform/ProcessEnd.h"

#include <QAccessible>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlScheme>

#include <utility>

namespace {

// Qt WebEngine reports the failures of the top-level document only. A failed frame shows the
// engine's error document in its place, which this probe, run in every frame, recognises.
// (A frame whose server answers an error status with a page of its own shows that page, which
// is indistinguishable from a good one here.)
const QString kFrameProbeName = QStringLiteral("zandrel-frame-probe");
const QString kFrameFailedMessage = QStringLiteral("zandrel-frame-failed");

// A script of the pane's own, in a world the page's scripts cannot reach.
QWebEngineScript paneScript(const QString &name, QWebEngineScript::InjectionPoint injectionPoint,
    bool inEveryFrame, const QString &source)
{
    QWebEngineScript script;
    script.setName(name);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(injectionPoint);
    script.setRunsOnSubFrames(inEveryFrame);
    script.setSourceCode(source);
    return script;
}

QWebEngineScript frameProbe()
{
    return paneScript(kFrameProbeName, QWebEngineScript::DocumentReady, true,
        QStringLiteral("if (window !== window.top && location.protocol === 'chrome-error:')"
                       " console.error('%1');")
            .arg(kFrameFailedMessage));
}

// The schemes the engine loads itself; an address in any other belongs to another program.
bool isEngineScheme(const QUrl &url)
{
    static const QStringList engineSchemes { QStringLiteral("http"), QStringLiteral("https"),
        QStringLiteral("file"), QStringLiteral("data"), QStringLiteral("blob"),
        QStringLiteral("about"), QStringLiteral("javascript"), QStringLiteral("filesystem"),
        QStringLiteral("view-source"), QStringLiteral("chrome"), QStringLiteral("chrome-error"),
        QStringLiteral("devtools") };
    return engineSchemes.contains(url.scheme(), Qt::CaseInsensitive)
        || isProgramScheme(url.scheme());
}

class InternalSchemeBlocker final : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        // Site pages reach none of the program's own schemes, neither as a part of the page nor
        // by a link (that fails as a missing page does); the pane's own local pages need none.
        if (isProgramScheme(info.requestUrl().scheme()))
            info.block(true);
    }
};

// Told by every new document of the top-level frame as it is created, that is once the
// navigation to it has committed: the site has answered.
const QString kCommitMarkName = QStringLiteral("zandrel-commit-mark");
const QString kCommittedMessage = QStringLiteral("zandrel-committed");

// New-window addresses reach the pane as QUrl, which rewrites some addresses into others and
// refuses some the engine accepts. So every frame tells the pane, as the request is made, the
// address as the page's own parser wrote it: the link the user activates, and the address a
// script passes to window.open (wrapped in the page's own world before any script of the page
// runs). The pane takes it where it names what the request names.
const QString kLinkWatchName = QStringLiteral("zandrel-link-watch");
const QString kOpenWatchName = QStringLiteral("zandrel-open-watch");
// The mark holds a secret of this process's: it is in no text a page can read (the wrapper's own
// text names it only by a variable), so no script of a page can send the pane an address itself.
const QString kWrittenAddressMark
    = QStringLiteral("zandrel-written-address-%1:")
          .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));

QWebEngineScript linkWatch()
{
    return paneScript(kLinkWatchName, QWebEngineScript::DocumentCreation, true,
        QStringLiteral(
            "for (const type of ['click', 'auxclick', 'keydown'])"
            "  document.addEventListener(type, (event) => {"
            "    const link = event.target.closest && event.target.closest('a[href], area[href]');"
            "    console.info('%1' + (link ? link.href : ''));"
            "  }, true);")
            .arg(kWrittenAddressMark));
}

QWebEngineScript openWatch()
{
    QWebEngineScript script = paneScript(kOpenWatchName, QWebEngineScript::DocumentCreation, true,
        // What it calls is taken before the page's scripts run, so that none can change it.
        QStringLiteral(
            "(() => {"
            "  const mark = '%1', open = window.open, tell = console.info.bind(console);"
            "  const Address = URL, Text = String, apply = Reflect.apply;"
            "  const baseOf = Object.getOwnPropertyDescriptor(Node.prototype, 'baseURI').get;"
            "  window.open = function (...args) {"
            "    try {"
            "      tell(mark + new Address(Text(args[0]), apply(baseOf, document, [])).href);"
            "    } catch (e) { tell(mark); }"
            "    return apply(open, this, args);"
            "  };"
            "})();")
            .arg(kWrittenAddressMark));
    script.setWorldId(QWebEngineScript::MainWorld);
    return script;
}

QWebEngineScript commitMark()
{
    return paneScript(kCommitMarkName, QWebEngineScript::DocumentCreation, false,
        QStringLiteral("console.info('%1');").arg(kCommittedMessage));
}

} // namespace

class TEmbeddedWB::Page : public QWebEnginePage {
public:
    explicit Page(TEmbeddedWB *pane) : QWebEnginePage(pane), pane_(pane) { }

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
        int line, const QString &source) override
    {
        if (source == QStringLiteral("userscript:") + kFrameProbeName
            && message == kFrameFailedMessage) {
            pane_->reportFrameFailure();
            return;
        }
        if ((source == QStringLiteral("userscript:") + kLinkWatchName
                || source == QStringLiteral("userscript:") + kOpenWatchName)
            && message.startsWith(kWrittenAddressMark)) {
            pane_->writtenAddress_ = message.mid(kWrittenAddressMark.size());
            return;
        }
        if (source == QStringLiteral("userscript:") + kCommitMarkName
            && message == kCommittedMessage) {
            pane_->commitTimer_.stop();
            pane_->rendererAnswerTimer_.stop(); // a renderer that runs scripts is not stuck
            return;
        }
        // The engine never stops a page's other scripts for an error, nor shows one; with
        // eaContinue the errors are not even logged.
        if (pane_->scriptErrorAction() != eaContinue)
            QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
    }

    // The pane runs silent: no dialog box ever. Each is answered as if the user had dismissed
    // it, except that a page never keeps the pane from leaving it (the engine asks about that
    // through javaScriptConfirm, with its own text), so that a refresh always works.
    void javaScriptAlert(const QUrl &, const QString &) override { }
    bool javaScriptConfirm(const QUrl &, const QString &message) override
    {
        return message == leavePageQuestion();
    }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override
    {
        return false;
    }
    static QString leavePageQuestion()
    {
        return QCoreApplication::translate("QWebEnginePage",
            "Are you sure you want to leave this page? Changes that you made may not be saved.");
    }

    // New windows are offered to NewWindow3 only; the engine itself opens none.
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

    // A link to another program (mailto:, tencent:, ...) leaves through OtherProgramLink, in
    // the pane and in its frames alike; the pane keeps its page.
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (!isEngineScheme(url)) {
            const QString written = std::exchange(pane_->writtenAddress_, QString());
            emit pane_->OtherProgramLink(addressToHandOver(url, written));
            return false;
        }
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

private:
    TEmbeddedWB *pane_;
};

TEmbeddedWB::TEmbeddedWB(QWidget *parent) : QWebEngineView(parent)
{
    commitTimer_.setSingleShot(true);
    commitTimer_.setTimerType(Qt::PreciseTimer); // the bound is a promise, not a hint
    setCommitTimeout(kCommitTimeoutMs);
    connect(&commitTimer_, &QTimer::timeout, this, &TEmbeddedWB::giveUpOnNavigation);
    rendererAnswerTimer_.setSingleShot(true);
    rendererAnswerTimer_.setInterval(kRendererAnswerMs);
    connect(&rendererAnswerTimer_, &QTimer::timeout, this, &TEmbeddedWB::endStuckRenderer);

    auto *page = new Page(this);
    setPage(page);
    page->setUrlRequestInterceptor(new InternalSchemeBlocker(page));

    QWebEngineSettings *engine = page->settings();
    // Links to other programs come to acceptNavigationRequest only for the user's click or key
    // (never from a script alone); the engine itself opens nothing outside.
    engine->setUnknownUrlSchemePolicy(
        QWebEngineSettings::AllowUnknownUrlSchemesFromUserInteraction);
    // Local pages reach no other local file.
    engine->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    engine->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // The engine's error documents stay on: the frame probe recognises failed frames by them.
    engine->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
    page->scripts().insert(frameProbe());
    page->scripts().insert(commitMark());
    page->scripts().insert(linkWatch());
    page->scripts().insert(openWatch());
    // Scripts open windows only for a click or key of the user's, one each: the engine blocks
    // the rest itself, before they cost anything.
    engine->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    engine->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);

    connect(page, &QWebEnginePage::loadingChanged, this, &TEmbeddedWB::reportLoading);
    connect(page, &QWebEnginePage::renderProcessTerminated, this, &TEmbeddedWB::reportRendererGone);
    connect(page, &QWebEnginePage::newWindowRequested, this, &TEmbeddedWB::reportNewWindow);
    connect(
        page->profile(), &QWebEngineProfile::downloadRequested, this, &TEmbeddedWB::reportDownload);
}

QUrl TEmbeddedWB::urlForAddress(const QString &address)
{
    if (QDir::isAbsolutePath(address) && !address.contains(u"://"))
        return QUrl::fromLocalFile(QDir::fromNativeSeparators(address));
    return QUrl(address, QUrl::TolerantMode);
}

void TEmbeddedWB::Navigate(const QString &address)
{
    const QUrl url = urlForAddress(address);
    load(url);
    checkThatTheRendererAnswers(url);
}

void TEmbeddedWB::Reload(bool bypassingCaches)
{
    triggerPageAction(
        bypassingCaches ? QWebEnginePage::ReloadAndBypassCache : QWebEnginePage::Reload);
    checkThatTheRendererAnswers(url());
}

// A renderer stuck in a page's script (an endless loop) holds up the next page of the same site,
// which it would have to show, for as long as it is stuck: then the next page goes to a new one.
void TEmbeddedWB::checkThatTheRendererAnswers(const QUrl &url)
{
    const qint64 renderer = page()->renderProcessPid();
    if (renderer <= 0)
        return; // none yet, or it has gone: the engine starts a new one
    if (renderer == QCoreApplication::applicationPid())
        return; // the engine runs in one process (a switch of the user's): nothing to end
    const quint64 check = ++rendererCheck_;
    checkedRenderer_ = renderer;
    addressToLoadAnew_ = url;
    rendererAnswerTimer_.start();
    page()->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
        [pane = QPointer<TEmbeddedWB>(this), check](const QVariant &) {
            if (pane && pane->rendererCheck_ == check)
                pane->rendererAnswerTimer_.stop();
        });
}

void TEmbeddedWB::endStuckRenderer()
{
    // A page that has moved on to another renderer meanwhile needs nothing of the old one.
    if (page()->renderProcessPid() != checkedRenderer_)
        return;
    qCDebug(paneLog, "the page's renderer (process %lld) has not answered for %d ms: ended",
        static_cast<long long>(checkedRenderer_), kRendererAnswerMs);
    endingStuckRenderer_ = endProcessNow(checkedRenderer_);
}

void TEmbeddedWB::giveUpOnNavigation()
{
    // The site took too long to answer, or the page's renderer is stuck (a script in an endless
    // loop) on a navigation the page started itself. The next navigation (the error page)
    // replaces this one.
    qCDebug(paneLog, "no answer within %d ms", commitTimer_.interval());
    emit NavigateError(awaitedUrl_.toString(), LoadFailure::Network, kTimedOut);
}

void TEmbeddedWB::setUserInterfaceOptions(UserInterfaceOptions options)
{
    // The one flag with an effect here; UserInterfaceOption says why the others have none.
    page()->settings()->setAttribute(
        QWebEngineSettings::ShowScrollBars, !(options & DontUseScrollBars));
}

void TEmbeddedWB::reportLoading(const QWebEngineLoadingInfo &info)
{
    // Every navigation, the pane's and the page's, is bounded until the site answers. (The
    // engine reports the start also while the page's renderer is stuck.)
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        // A link to another program starts as a navigation too, before it comes to
        // acceptNavigationRequest with the address the page wrote.
        if (!isEngineScheme(info.url()))
            return;
        writtenAddress_.clear(); // nothing of the page before is asked for any more
        crashedNavigationToCome_ = false;
        awaitedUrl_ = info.url();
        commitTimer_.start();
        return;
    }
    if (std::exchange(interruptedNavigationToCome_, false)
        && info.status() == QWebEngineLoadingInfo::LoadFailedStatus && info.errorCode() == 0
        && info.url() == addressToLoadAnew_)
        return; // not a failure: the same address is on its way again
    if (std::exchange(crashedNavigationToCome_, false)
        && info.status() == QWebEngineLoadingInfo::LoadFailedStatus && info.errorCode() == 0)
        return; // reported with the crash
    commitTimer_.stop();
    // The engine's own mark of a navigation it blocked (to a scheme no site page may reach):
    // a failure, not a blank document.
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus
        && info.url() == QUrl(QStringLiteral("about:blank#blocked"))) {
        reportBlockedNavigation(info.url());
        return;
    }
    // Reported once the engine's own handling of this load has returned, so that a navigation a
    // handler starts is a new one, not a change made inside the engine's callback.
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) {
        QMetaObject::invokeMethod(
            this, [this, url = info.url().toString()] { emit DocumentComplete(url); },
            Qt::QueuedConnection);
        return;
    }
    // A navigation the page replaced by a newer one is reported as stopped, not failed (one
    // the pane replaced is not reported at all).
    if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus)
        return;
    emit NavigateError(
        info.url().toString(), navigationFailure(info.errorCode()), info.errorCode());
}

void TEmbeddedWB::reportBlockedNavigation(const QUrl &url)
{
    // After the engine's callback has returned, as every other report.
    QMetaObject::invokeMethod(
        this,
        [this, address = url.toString()] { emit NavigateError(address, LoadFailure::Site, 0); },
        Qt::QueuedConnection);
}

void TEmbeddedWB::reportFrameFailure()
{
    emit NavigateError(url().toString(), LoadFailure::Frame, 0);
}

void TEmbeddedWB::reportRendererGone(QWebEnginePage::RenderProcessTerminationStatus status)
{
    // Ended by the pane for not answering: the page it was going to goes to a new renderer.
    // The engine then reports the navigation that the renderer held up as failed.
    if (std::exchange(endingStuckRenderer_, false)) {
        interruptedNavigationToCome_ = true;
        load(addressToLoadAnew_);
        return;
    }
    // The document went with its process, and a load under way with it: the engine reports that
    // load as failed next (it no longer counts as loading by now), which this report stands for.
    commitTimer_.stop();
    crashedNavigationToCome_ = true;
    const bool crashed = status != QWebEnginePage::NormalTerminationStatus;
    if (crashed)
        qCWarning(paneLog, "the web pane's renderer has crashed");
    // After the engine's callback has returned, as every other report.
    QMetaObject::invokeMethod(
        this,
        [this, address = url().toString(), crashed] {
            emit NavigateError(
                address, crashed ? LoadFailure::RendererCrashed : LoadFailure::RendererEnded, 0);
        },
        Qt::QueuedConnection);
}

void TEmbeddedWB::reportNewWindow(QWebEngineNewWindowRequest &request)
{
    // Left alone (not opened in a page), the request opens nothing: it is always cancelled.
    const quint32 flags = request.isUserInitiated() ? NWMF_USERINITIATED : 0;
    const QString written = std::exchange(writtenAddress_, QString());
    emit NewWindow3(flags, url().toString(), addressToHandOver(request.requestedUrl(), written));
}

void TEmbeddedWB::reportDownload(QWebEngineDownloadRequest *download)
{
    // Not accepted, the download does not start; the pane keeps its page.
    if (download->page() == page())
        emit FileDownload(download->url().toString(QUrl::FullyEncoded));
}

QString TEmbeddedWB::addressToHandOver(const QUrl &requested, const QString &written)
{
    if (written.isEmpty())
        return requested.toString(QUrl::FullyEncoded);
    // The page's text names the requested address when QUrl reads it as that address.
    const QUrl parsed(written);
    if (requested.isValid())
        return parsed == requested ? written : requested.toString(QUrl::FullyEncoded);
    // Where QUrl cannot read the request at all, the text is all there is of it: a web address
    // as the engine writes one, in characters that no opener's command line reads as more than
    // the address (no space, quote or control character).
    static const QRegularExpression webAddress(
        QStringLiteral("^https?://[A-Za-z0-9\\-._~:/?#\\[\\]@!$&'()*+,;=%]+$"),
        QRegularExpression::CaseInsensitiveOption);
    return !parsed.isValid() && webAddress.match(written).hasMatch() ? written : QString();
}

bool TEmbeddedWB::event(QEvent *event)
{
    // The engine renders and takes keys in a child widget made along the way; watch its keys.
    if (event->type() == QEvent::ChildAdded) {
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            child->installEventFilter(this);
    }
    return QWebEngineView::event(event);
}

bool TEmbeddedWB::eventFilter(QObject *watched, QEvent *event)
{
    // Back from a menu or another window with the keyboard in the page: Qt tells screen readers
    // nothing (the focused widget has not changed), so the pane says it has the focus again.
    if (event->type() == QEvent::FocusIn && QAccessible::isActive()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
            QAccessibleEvent focus(this, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }
    const auto *key = static_cast<QKeyEvent *>(event);
    if (event->type() == QEvent::KeyPress && takeKey(*key))
        return true; // handled: neither the engine nor the page sees it
    // The context menu's keys open the engine's menu at the focused element, before the main
    // window's shortcuts take the menu key for a menu of its own.
    if (event->type() == QEvent::ShortcutOverride) {
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
            || (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
            event->accept();
            return true;
        }
    }
    return QWebEngineView::eventFilter(watched, event);
}

// The keys a browser gives its page's users, which the engine leaves to the browser, and the
// letters whose Ctrl shortcut the pane swallows.
bool TEmbeddedWB::takeKey(const QKeyEvent &key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const int code = key.key();
    if ((code == Qt::Key_F5 && modifiers == Qt::NoModifier)
        || (code == Qt::Key_R && modifiers == Qt::ControlModifier)) {
        emit ReloadRequested(false);
        return true;
    }
    if ((code == Qt::Key_F5 && modifiers == Qt::ControlModifier)
        || (code == Qt::Key_R && modifiers == (Qt::ControlModifier | Qt::ShiftModifier))) {
        emit ReloadRequested(true);
        return true;
    }
    if (modifiers == Qt::AltModifier && (code == Qt::Key_Left || code == Qt::Key_Right)) {
        triggerPageAction(code == Qt::Key_Left ? QWebEnginePage::Back : QWebEnginePage::Forward);
        return true;
    }
    const bool isLetter = code >= Qt::Key_A && code <= Qt::Key_Z;
    return modifiers == Qt::ControlModifier && isLetter
        && disabledCtrlLetters_.contains(QChar(u'A' + (code - Qt::Key_A)));
}

QMenu *TEmbeddedWB::contextMenu() const
{
    return contextMenu_;
}

void TEmbeddedWB::contextMenuEvent(QContextMenuEvent *event)
{
    const QWebEngineContextMenuRequest *request = lastContextMenuRequest();
    if (!request)
        return;
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillContextMenu(menu, *request);
    if (menu->isEmpty()) {
        delete menu;
        return;
    }
    contextMenu_ = menu;
    menu->popup(event->globalPos());
}

// What works here and nothing else: no tabs, windows, saving, page source or developer tools.
// Each item is named by the engine's own action, in the user's language, except the one that
// hands a link on, which is the client's own.
void TEmbeddedWB::fillContextMenu(QMenu *menu, const QWebEngineContextMenuRequest &request)
{
    using Edit = QWebEngineContextMenuRequest;
    const auto item = [this, menu](QWebEnginePage::WebAction action, bool enabled = true) {
        QAction *shown = menu->addAction(pageAction(action)->text());
        shown->setEnabled(enabled);
        connect(shown, &QAction::triggered, this, [this, action] { triggerPageAction(action); });
        return shown;
    };
    if (request.isContentEditable()) {
        const Edit::EditFlags can = request.editFlags();
        item(QWebEnginePage::Undo, can & Edit::CanUndo);
        item(QWebEnginePage::Redo, can & Edit::CanRedo);
        menu->addSeparator();
        item(QWebEnginePage::Cut, can & Edit::CanCut);
        item(QWebEnginePage::Copy, can & Edit::CanCopy);
        item(QWebEnginePage::Paste, can & Edit::CanPaste);
        menu->addSeparator();
        item(QWebEnginePage::SelectAll, can & Edit::CanSelectAll);
        return;
    }
    const QString link = request.linkUrl().toString(QUrl::FullyEncoded);
    if (request.linkUrl().isValid()) {
        if (linkMayLeave_ && linkMayLeave_(link)) {
            QAction *open = menu->addAction(QStringLiteral("在浏览器中打开链接"));
            connect(open, &QAction::triggered, this,
                [this, link] { emit NewWindow3(NWMF_USERINITIATED, url().toString(), link); });
        }
        item(QWebEnginePage::CopyLinkToClipboard);
    }
    if (request.mediaType() == Edit::MediaTypeImage && request.mediaUrl().isValid()) {
        menu->addSeparator();
        item(QWebEnginePage::CopyImageToClipboard);
    }
    if (!request.selectedText().isEmpty()) {
        menu->addSeparator();
        item(QWebEnginePage::Copy);
    }
    if (request.linkUrl().isValid() || request.mediaType() != Edit::MediaTypeNone)
        return;
    // The page itself.
    menu->addSeparator();
    item(QWebEnginePage::Back, history()->canGoBack());
    item(QWebEnginePage::Forward, history()->canGoForward());
    QAction *reload = menu->addAction(pageAction(QWebEnginePage::Reload)->text());
    connect(reload, &QAction::triggered, this, [this] { emit ReloadRequested(false); });
    menu->addSeparator();
    item(QWebEnginePage::SelectAll);
}
