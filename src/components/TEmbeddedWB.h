// The web pane component: a Qt WebEngine view with the navigation, events and settings the
// client relies on. The engine's own handlers stay inside; the client sees three events.
#pragma once

#include "components/SiteTimeouts.h"
#include "content/FailedLoads.h"

#include <QPointer>
#include <QTimer>
#include <QWebEngineView>

#include <functional>

class QMenu;
class QWebEngineContextMenuRequest;
class QWebEngineDownloadRequest;
class QWebEngineLoadingInfo;

class TEmbeddedWB : public QWebEngineView {
    Q_OBJECT
public:
    // The interface flags the form sets. Only DontUseScrollBars has an effect on this engine.
    enum UserInterfaceOption {
        // No effect: the view draws no 3-D border of its own.
        DontUse3DBorders = 0x1,
        // Hides the page's scroll bars.
        DontUseScrollBars = 0x2,
        // No effect: the engine keeps no record of what was typed into forms, so it has no
        // AutoComplete to offer (a page's own lists of suggestions need no flag).
        EnablesFormsAutoComplete = 0x4,
        // No effect: the engine draws form controls its own way, never in the desktop's theme.
        EnableThemes = 0x8,
    };
    Q_DECLARE_FLAGS(UserInterfaceOptions, UserInterfaceOption)

    enum ScriptErrorAction { eaAskUser, eaContinue, eaCancel };

    struct PrintOptions {
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        QString htmlHeader;
    };

    // NewWindow3's dwFlags: the user's own click or key started the request.
    static constexpr quint32 NWMF_USERINITIATED = 0x2;

    // NavigateError's StatusCode when no document came in time: the engine's own code for a
    // timed-out connection.
    static constexpr int kTimedOut = -7;
    // How long a navigation may go without an answer of the site's before it fails.
    static constexpr int kCommitTimeoutMs = site_timeouts::kAnswerMs;
    // How long the page's renderer may take to answer when the pane navigates before it counts
    // as stuck: an answer takes milliseconds, even while a page loads.
    static constexpr int kRendererAnswerMs = 2000;

    explicit TEmbeddedWB(QWidget *parent = nullptr);

    // Starts loading `address` (a web address or a local file path) as the pane's top-level
    // document and returns at once; the outcome comes as DocumentComplete or NavigateError.
    void Navigate(const QString &address);

    // Loads the page shown again (from the site itself, past every cache, with
    // `bypassingCaches`), as a browser's reload does.
    void Reload(bool bypassingCaches);

    // The address as the engine is told it: local paths become file URLs.
    static QUrl urlForAddress(const QString &address);

    // Which links may leave the pane for other programs: its context menu offers to open those in
    // the browser, and no other.
    void setLinkMayLeave(std::function<bool(const QString &address)> mayLeave)
    {
        linkMayLeave_ = std::move(mayLeave);
    }
    // The pane's context menu for what the user asked it for, as shown; for tests, and for the
    // page's own accessibility.
    QMenu *contextMenu() const;

    void setUserInterfaceOptions(UserInterfaceOptions options);
    // Letters whose Ctrl (alone) shortcut the pane swallows.
    void setDisableCtrlShortcuts(const QString &letters)
    {
        disabledCtrlLetters_ = letters.toUpper();
    }
    // How long a navigation may go without the site's answer (kCommitTimeoutMs unless set).
    void setCommitTimeout(int ms) { commitTimer_.setInterval(ms); }
    int commitTimeout() const { return commitTimer_.interval(); }
    void setScriptErrorAction(ScriptErrorAction action) { scriptErrorAction_ = action; }
    ScriptErrorAction scriptErrorAction() const { return scriptErrorAction_; }
    // The print settings the form stores with the pane. Nothing reads them: the client issues
    // no print command, and the pane prints nothing on its own.
    void setPrintOptions(const PrintOptions &options) { printOptions_ = options; }

signals:
    // A document has loaded; URL is the address the engine reports for it.
    void DocumentComplete(const QString &URL);
    // A navigation failed: the document at URL, or a frame of it (LoadFailure::Frame), or the
    // document went with its renderer (RendererEnded by itself; RendererCrashed by a fault, the
    // system's out-of-memory killer, a user's kill; one the pane itself ended is neither).
    // StatusCode is the HTTP status or the engine's negative network error code, 0 when there is
    // none. What the engine shows meanwhile is replaced by the next navigation.
    void NavigateError(const QString &URL, LoadFailure failure, int StatusCode);
    // The page asks for a new window at bstrUrl, from the document at bstrUrlContext. The pane
    // never opens one itself: where the address goes is for the handler to decide.
    void NewWindow3(quint32 dwFlags, const QString &bstrUrlContext, const QString &bstrUrl);
    // The page, or a frame of it, follows a link in a scheme the engine does not load itself
    // (mail, a messenger): an address for another program, as the page wrote it. The pane stays
    // on its page; whether the address goes anywhere is for the handler to decide.
    void OtherProgramLink(const QString &address);
    // The user asked for the page to be loaded again (F5, Ctrl+R, the context menu), from the
    // site itself with `bypassingCaches` (Ctrl+F5, Ctrl+Shift+R).
    void ReloadRequested(bool bypassingCaches);
    // The page links to a file to download: the pane keeps no files, so the address is for the
    // handler to hand on.
    void FileDownload(const QString &address);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    class Page;
    void giveUpOnNavigation();
    void checkThatTheRendererAnswers(const QUrl &url);
    void endStuckRenderer();
    void reportLoading(const QWebEngineLoadingInfo &info);
    void reportBlockedNavigation(const QUrl &url);
    void reportFrameFailure();
    void reportRendererGone(QWebEnginePage::RenderProcessTerminationStatus status);
    void reportNewWindow(QWebEngineNewWindowRequest &request);
    void reportDownload(QWebEngineDownloadRequest *download);
    bool takeKey(const QKeyEvent &key);
    void fillContextMenu(QMenu *menu, const QWebEngineContextMenuRequest &request);
    static QString addressToHandOver(const QUrl &requested, const QString &written);

    QTimer commitTimer_;
    QUrl awaitedUrl_; // the navigation the timer bounds
    QTimer rendererAnswerTimer_;
    quint64 rendererCheck_ = 0; // the latest check's number
    qint64 checkedRenderer_ = 0;
    QUrl addressToLoadAnew_; // where the pane was going when the renderer was checked
    bool endingStuckRenderer_ = false;
    bool interruptedNavigationToCome_ = false; // its report, after the stuck renderer has gone
    bool crashedNavigationToCome_ = false; // the report of the load a crash took with it
    QString disabledCtrlLetters_;
    ScriptErrorAction scriptErrorAction_ = eaContinue;
    PrintOptions printOptions_;
    QString writtenAddress_; // the page's own text of the address it last asked to open
    std::function<bool(const QString &)> linkMayLeave_;
    QPointer<QMenu> contextMenu_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TEmbeddedWB::UserInterfaceOptions)
