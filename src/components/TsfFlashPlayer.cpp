#include "components/TsfFlashPlayer.h"

#include "components/StripFrame.h"
#include "content/ProgramSchemes.h"
#include "platform/ClientLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// The player's page, its script, Ruffle's files and the movie itself all come from this scheme,
// served by the component: the page then needs neither local file access nor the site's CORS.
const QByteArray kScheme = QByteArray(kPlayerScheme.data(), kPlayerScheme.size());
const QUrl kPageUrl(kPlayerScheme + u"://player/strip.html"_s);
const QString kScriptUrl = kPlayerScheme + u"://player/strip.js"_s;
const QString kMovieUrlPrefix = kPlayerScheme + u"://player/movie/"_s; // and the generation
const QString kStateMessagePrefix = u"zandrel-strip:"_s;
const QString kFrameMessagePrefix = u"frame "_s;
const QString kCursorMessagePrefix = u"cursor "_s;

QString jsString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// The pointer shapes a movie shows, as the player names them in CSS.
Qt::CursorShape cursorShapeFor(QStringView css)
{
    if (css == u"pointer")
        return Qt::PointingHandCursor;
    if (css == u"text")
        return Qt::IBeamCursor;
    if (css == u"grab")
        return Qt::OpenHandCursor;
    if (css == u"none")
        return Qt::BlankCursor;
    return Qt::ArrowCursor;
}

QByteArray mimeTypeFor(const QString &name)
{
    if (name.endsWith(u".wasm"))
        return "application/wasm";
    if (name.endsWith(u".js"))
        return "text/javascript";
    return "application/octet-stream";
}

} // namespace

class TsfFlashPlayer::Page : public QWebEnginePage {
public:
    Page(QWebEngineProfile *profile, TsfFlashPlayer *strip)
        : QWebEnginePage(profile, strip), strip_(strip)
    {
    }

protected:
    // The page stays the player's: anything the movie navigates to is a link to open outside.
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (url == kPageUrl)
            return true;
        // The engine does not say whether a click started a navigation: the strip's own record
        // of the user's presses decides.
        if (isMainFrame)
            emit strip_->OpenUrl(url.toString(QUrl::FullyEncoded), true);
        return false;
    }

    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

    // Only the page's own script reports; the movie's traces and Ruffle's notes stay quiet.
    void javaScriptConsoleMessage(
        JavaScriptConsoleMessageLevel, const QString &message, int, const QString &source) override
    {
        if (source == kScriptUrl && message.startsWith(kStateMessagePrefix))
            strip_->reportPageState(message.mid(kStateMessagePrefix.size()));
    }

private:
    TsfFlashPlayer *strip_;
};

class TsfFlashPlayer::PlayerFiles : public QWebEngineUrlSchemeHandler {
public:
    PlayerFiles(TsfFlashPlayer *strip, const QString &folder)
        : QWebEngineUrlSchemeHandler(strip), strip_(strip), folder_(folder)
    {
    }

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QUrl url = job->requestUrl();
        if (job->requestMethod() != "GET" || url.host() != u"player") {
            job->fail(QWebEngineUrlRequestJob::UrlInvalid);
            return;
        }
        const QString path = url.path();
        if (path == u"/strip.html")
            return replyWithFile(job, u":/flash-strip/strip.html"_s, "text/html; charset=utf-8");
        if (path == u"/player-config.js" || path == u"/strip.js")
            return replyWithFile(job, u":/flash-strip"_s + path, "text/javascript");
        if (path.startsWith(u"/ruffle/")) {
            // Plain file names of the player's own folder only.
            static const QRegularExpression plainName(u"^[A-Za-z0-9_-][A-Za-z0-9._-]*$"_s);
            const QString name = path.mid(8);
            if (!plainName.match(name).hasMatch())
                return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return replyWithFile(job, folder_ + u'/' + name, mimeTypeFor(name));
        }
        if (path.startsWith(u"/movie/")) {
            bool isNumber = false;
            const quint64 generation = path.mid(7).toULongLong(&isNumber);
            if (!isNumber)
                return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return strip_->download_.serve(job, generation);
        }
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    }

private:
    static void replyWithFile(
        QWebEngineUrlRequestJob *job, const QString &path, const QByteArray &mimeType)
    {
        // The engine reads the file on its own thread until the job ends; the job owns it.
        auto *file = new QFile(path, job);
        if (!QFileInfo(path).isFile() || !file->open(QIODevice::ReadOnly)) {
            delete file;
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        job->reply(mimeType, file);
    }

    TsfFlashPlayer *strip_;
    QString folder_;
};

void TsfFlashPlayer::registerPlayerScheme()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Secure and CORS-enabled, so that Ruffle may fetch its code and the movie from it.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QString TsfFlashPlayer::defaultPlayerFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + u"/../ruffle"_s);
}

TsfFlashPlayer::TsfFlashPlayer(QWidget *parent)
    : QWidget(parent), playerFolder_(defaultPlayerFolder())
{
    // Starts without a size; the main window's paint places it.
    resize(0, 0);
    // The movie's buttons light up under the pointer.
    setMouseTracking(true);
    connect(&download_, &MovieDownload::finished, this, &TsfFlashPlayer::sendMovie);
    // A movie that the network failed, fetched again by itself.
    download_.setShown(false);
    connect(&download_, &MovieDownload::retryDue, this, &TsfFlashPlayer::loadMovie);
    // The player's page and the movie again, as at a new movie; past the minute's reloads the
    // strip stays empty until the next movie.
    crashReloads_.setShown(false);
    connect(&crashReloads_, &CrashReloads::reloadDue, this, &TsfFlashPlayer::loadMovie);
}

TsfFlashPlayer::~TsfFlashPlayer()
{
    // A page has to go before its profile.
    delete view_;
}

// Each assignment moves only when the value differs, so repeated paints cost nothing.
void TsfFlashPlayer::setWidth(int width)
{
    if (width != this->width())
        resize(width, height());
}

void TsfFlashPlayer::setHeight(int height)
{
    if (height != this->height())
        resize(width(), height);
}

void TsfFlashPlayer::setTop(int top)
{
    if (top != y())
        move(x(), top);
}

void TsfFlashPlayer::setLeft(int left)
{
    if (left != x())
        move(left, y());
}

void TsfFlashPlayer::setMovie(const QString &address)
{
    if (address == movie_)
        return;
    movie_ = address;
    playRequested_ = false;
    download_.restartPauses(); // a new address starts its own pauses
    crashReloads_.reset(); // and its own count of crashes
    if (!startAttempted_) {
        startAttempted_ = true;
        playerAvailable_ = QFileInfo(playerFolder_ + u"/ruffle.js"_s).isFile();
        // Called from paints: the player's view is made once the paint is over.
        if (playerAvailable_)
            QMetaObject::invokeMethod(this, &TsfFlashPlayer::startPlayer, Qt::QueuedConnection);
        else
            qCDebug(stripLog, "no player in %s: the strip stays empty", qPrintable(playerFolder_));
    }
    loadMovie();
}

// Fetches the current movie and, once the page is ready, plays it in place of the shown one.
void TsfFlashPlayer::loadMovie()
{
    if (!playerAvailable_)
        return; // no player here: the strip stays empty
    // The user agent of the web pane, which is the browser the site sees.
    download_.setUserAgent(QWebEngineProfile::defaultProfile()->httpUserAgent());
    download_.start(movie_);
    if (!view_)
        return; // the page asks for the movie once it is ready
    if (!pageReady_ && state_ == PlayerState::Failed)
        loadPage(); // the page itself failed or its renderer died: a new movie tries again
    else
        sendMovie();
}

void TsfFlashPlayer::Play()
{
    if (playRequested_)
        return;
    playRequested_ = true;
    sendPlay();
}

void TsfFlashPlayer::startPlayer()
{
    profile_ = new QWebEngineProfile(this); // off the record: the strip keeps nothing on disk
    profile_->installUrlSchemeHandler(kScheme, new PlayerFiles(this, playerFolder_));

    // The view lies under the strip, hidden: the engine then composites none of its frames, and
    // the strip paints the player's pixels itself.
    view_ = new QWebEngineView(this);
    view_->hide();
    auto *page = new Page(profile_, this);
    page->setParent(view_);
    view_->setPage(page);
    page->setBackgroundColor(Qt::transparent);
    QWebEngineSettings *settings = page->settings();
    // A movie opens a window only for the user's click (the engine blocks the rest).
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    view_->setFocusPolicy(Qt::NoFocus);
    view_->setAcceptDrops(false);
    view_->setGeometry(rect());

    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (!ok)
            setState(PlayerState::Failed);
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
        [this](QWebEnginePage::RenderProcessTerminationStatus status) {
            pageReady_ = false;
            clearFrame();
            setState(PlayerState::Failed);
            if (status != QWebEnginePage::NormalTerminationStatus) {
                qCWarning(stripLog, "the banner's renderer has crashed");
                // After the engine's callback has returned: the page is loaded anew from there.
                QMetaObject::invokeMethod(
                    &crashReloads_, &CrashReloads::crashed, Qt::QueuedConnection);
            }
        });
    connect(page, &QWebEnginePage::newWindowRequested, this,
        [this](QWebEngineNewWindowRequest &request) {
            // Left alone, the request opens no window.
            emit OpenUrl(
                request.requestedUrl().toString(QUrl::FullyEncoded), request.isUserInitiated());
        });
    loadPage();
}

void TsfFlashPlayer::loadPage()
{
    pageReady_ = false;
    setState(PlayerState::Starting);
    view_->load(kPageUrl);
}

// The player is made only once the movie has arrived: a strip that waits for its movie, or whose
// movie failed, runs no player and costs nothing.
void TsfFlashPlayer::sendMovie()
{
    if (!pageReady_ || movie_.isEmpty())
        return;
    clearFrame();
    if (download_.status() != MovieDownload::Status::Succeeded) {
        view_->page()->runJavaScript(u"strip.clear()"_s);
        setState(download_.status() == MovieDownload::Status::Running ? PlayerState::Loading
                                                                      : PlayerState::Failed);
        return;
    }
    const QString generation = QString::number(download_.generation());
    view_->page()->runJavaScript(
        u"strip.load(%1, %2, %3, %4)"_s.arg(jsString(kMovieUrlPrefix + generation),
            jsString(movie_), download_.movieMayMakeSound() ? u"true"_s : u"false"_s, generation));
    sendPlay();
}

void TsfFlashPlayer::sendPlay()
{
    if (pageReady_ && playRequested_)
        view_->page()->runJavaScript(u"strip.play()"_s);
}

// The player runs only while the strip is on screen.
void TsfFlashPlayer::sendActivity()
{
    if (pageReady_)
        view_->page()->runJavaScript(onScreen_ ? u"strip.wake()"_s : u"strip.rest()"_s);
}

void TsfFlashPlayer::reportPageState(const QString &state)
{
    if (state.startsWith(kFrameMessagePrefix)) {
        showFrame(QStringView(state).mid(kFrameMessagePrefix.size()));
    } else if (state.startsWith(kCursorMessagePrefix)) {
        setCursor(cursorShapeFor(QStringView(state).mid(kCursorMessagePrefix.size())));
    } else if (state == u"ready") {
        pageReady_ = true;
        setState(PlayerState::NoPlayer);
        sendActivity();
        sendMovie(); // and the play request with it
    } else if (state == u"loading") {
        setState(PlayerState::Loading);
    } else if (state == u"playing") {
        setState(PlayerState::Playing);
    } else if (state == u"failed") {
        clearFrame();
        setState(PlayerState::Failed);
    }
}

// The part of the player's canvas that changed at the page's last frame.
void TsfFlashPlayer::showFrame(QStringView message)
{
    const std::optional<StripFrame> frame = readStripFrame(message);
    if (!frame || frame->load != QString::number(download_.generation()) || width() == 0)
        return; // none, or a frame of a movie that has been replaced since
    if (frame_.width() != frame->canvas.width() || frame_.height() != frame->canvas.height()) {
        frame_ = QImage(frame->canvas, QImage::Format_ARGB32_Premultiplied);
        frame_.fill(Qt::transparent);
    }
    const QRect &area = frame->area;
    const QImage pixels = QImage(reinterpret_cast<const uchar *>(frame->rgba.constData()),
        area.width(), area.height(), area.width() * 4, QImage::Format_RGBA8888)
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < area.height(); ++y) {
        std::memcpy(frame_.scanLine(area.top() + y) + qsizetype(area.left()) * 4,
            pixels.constScanLine(y), size_t(area.width()) * 4);
    }
    // The canvas is drawn at the ratio of the strip's screen.
    const qreal ratio = qreal(frame_.width()) / width();
    frame_.setDevicePixelRatio(ratio);
    update(QRectF(QPointF(area.topLeft()) / ratio, QSizeF(area.size()) / ratio).toAlignedRect());
}

void TsfFlashPlayer::clearFrame()
{
    if (frame_.isNull())
        return;
    frame_ = QImage();
    update();
}

void TsfFlashPlayer::setState(PlayerState state)
{
    if (state != state_)
        qCDebug(stripLog) << "the banner's player:" << state;
    state_ = state;
}

void TsfFlashPlayer::paintEvent(QPaintEvent *)
{
    if (frame_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), frame_);
}

void TsfFlashPlayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (view_)
        view_->setGeometry(rect());
}

// Shown and hidden with the window, and also when the window is minimised and restored.
void TsfFlashPlayer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    onScreen_ = true;
    sendActivity();
    download_.setShown(true);
    crashReloads_.setShown(true);
}

void TsfFlashPlayer::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    onScreen_ = false;
    sendActivity();
    download_.setShown(false);
    crashReloads_.setShown(false);
}

void TsfFlashPlayer::mousePressEvent(QMouseEvent *event)
{
    emit UserInput(); // before the movie sees the press
    passToPlayer(event);
}

void TsfFlashPlayer::mouseDoubleClickEvent(QMouseEvent *event)
{
    emit UserInput();
    passToPlayer(event);
}

void TsfFlashPlayer::mouseReleaseEvent(QMouseEvent *event)
{
    passToPlayer(event);
}

void TsfFlashPlayer::mouseMoveEvent(QMouseEvent *event)
{
    passToPlayer(event);
}

void TsfFlashPlayer::leaveEvent(QEvent *event)
{
    passToPlayer(event);
}

// The view lies exactly under the strip, so a position in the strip is the same in the page.
// The engine counts a double click from the times of the presses.
void TsfFlashPlayer::passToPlayer(QEvent *event)
{
    QWidget *input = view_ ? view_->focusProxy() : nullptr;
    if (!input || !pageReady_)
        return;
    if (event->type() == QEvent::Leave) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(input, &leave);
        return;
    }
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QEvent::Type type
        = mouse->type() == QEvent::MouseButtonDblClick ? QEvent::MouseButtonPress : mouse->type();
    QMouseEvent passed(type, mouse->position(), mouse->scenePosition(), mouse->globalPosition(),
        mouse->button(), mouse->buttons(), mouse->modifiers());
    passed.setTimestamp(mouse->timestamp());
    QCoreApplication::sendEvent(input, &passed);
}
