// The banner strip: a rectangle of the main window's client area that plays a Flash movie.
// The movie plays in Ruffle, in a small web view made at the first movie and kept hidden, so that
// the engine composites none of its frames: its page sends the changed parts of the player's
// canvas, and the strip paints them over the window's background and hands the pointer on to
// the page. Without Ruffle's files, or when Ruffle cannot start, the strip stays empty and says
// nothing.
#pragma once

#include "components/MovieDownload.h"
#include "content/CrashReloads.h"

#include <QImage>
#include <QWidget>

class QWebEngineProfile;
class QWebEngineView;

class TsfFlashPlayer : public QWidget {
    Q_OBJECT
public:
    enum class PlayerState {
        NoPlayer, // no movie asked for yet, or no player on this machine
        Starting, // the player's page is loading
        Loading, // a movie is being fetched
        Playing, // the movie is shown
        Failed, // the movie or the player could not be loaded; the strip is empty
    };
    Q_ENUM(PlayerState)

    // The engine learns its URL schemes once, before the application object exists.
    static void registerPlayerScheme();
    // Where Ruffle is by default: "ruffle" in the folder above the program's own.
    static QString defaultPlayerFolder();

    explicit TsfFlashPlayer(QWidget *parent = nullptr);
    ~TsfFlashPlayer() override;

    // Takes effect at the next movie that starts the player.
    void setPlayerFolder(const QString &folder) { playerFolder_ = folder; }
    // How long the site may go without sending the movie before it fails (the site's usual
    // bound unless set). Takes effect at the next movie.
    void setAnswerTimeout(int ms) { download_.setAnswerTimeout(ms); }
    // The first pause before a movie that the network failed is fetched again (NetworkRetry's
    // unless set), so that a test need not wait out the real one.
    void setRetryPause(int ms) { download_.setRetryPause(ms); }

    void setWidth(int width);
    void setHeight(int height);
    void setTop(int top);
    void setLeft(int left);

    QString Movie() const { return movie_; }
    // Loads the movie at `address` in place of the shown one, unless it is the current one.
    void setMovie(const QString &address);
    // Plays the loaded movie; nothing to do when it already plays.
    void Play();

    PlayerState playerState() const { return state_; }

signals:
    // The movie asks to open an address. `userInitiated` is false where the engine knows that
    // no click of the user's started the request.
    void OpenUrl(const QString &address, bool userInitiated);
    // The user pressed a mouse button on the strip (before the movie sees it).
    void UserInput();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    class Page;
    class PlayerFiles;

    void startPlayer();
    void loadMovie();
    void loadPage();
    void sendMovie();
    void sendPlay();
    void reportPageState(const QString &state);
    void showFrame(QStringView message);
    void clearFrame();
    void sendActivity();
    void passToPlayer(QEvent *event);
    void setState(PlayerState state);

    QString playerFolder_;
    QString movie_;
    bool playRequested_ = false;
    bool startAttempted_ = false;
    bool playerAvailable_ = false;
    bool pageReady_ = false;
    bool onScreen_ = false; // between a show and a hide event, minimising included
    QImage frame_; // the player's canvas as last sent, premultiplied; null while nothing shows
    PlayerState state_ = PlayerState::NoPlayer;

    QWebEngineProfile *profile_ = nullptr;
    QWebEngineView *view_ = nullptr; // never shown
    MovieDownload download_;
    // The player and its movie, started again by themselves after the player's renderer crashed.
    CrashReloads crashReloads_;
};
