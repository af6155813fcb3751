// The banner's movie handed to a page that asks for it through the engine, as the player's page
// does: the movie once it is there, whether asked for before or after it came; a failure when
// there is none, or when a movie named since has made it unwanted.
#include "BannerMovie.h"
#include "GuiTest.h"
#include "LoopbackSite.h"
#include "TestSupport.h"
#include "components/MovieDownload.h"
#include "content/ProgramSchemes.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

#include <memory>

using namespace Qt::StringLiterals;
using namespace test_support;

namespace {

const QString kLink = u"http://127.0.0.1:18573/promo/"_s;
const QByteArray kScheme = QByteArray(kPlayerScheme.data(), kPlayerScheme.size());

// Asks for the movie of a generation as Ruffle does, and keeps what came: its type and bytes,
// "failed" or "aborted".
const QByteArray kPage = R"(<!DOCTYPE html>
<script>
function ask(generation) {
    window.answer = null;
    const request = new XMLHttpRequest();
    request.open("GET", "/movie/" + generation);
    request.responseType = "arraybuffer";
    request.onload = () => {
        let text = "";
        for (const byte of new Uint8Array(request.response))
            text += String.fromCharCode(byte);
        window.answer = request.getResponseHeader("Content-Type") + " " + btoa(text);
    };
    request.onerror = () => { window.answer = "failed"; };
    request.onabort = () => { window.answer = "aborted"; };
    request.onloadend = () => { window.answer ??= "ended " + request.status; };
    request.send();
}
</script>)";

// The page, and each request for a movie handed to the download as the strip hands it.
class Files : public QWebEngineUrlSchemeHandler {
public:
    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QString path = job->requestUrl().path();
        if (path == u"/page.html") {
            auto *page = new QBuffer(job);
            page->setData(kPage);
            page->open(QIODevice::ReadOnly);
            job->reply("text/html", page);
        } else if (path.startsWith(u"/movie/") && download) {
            ++moviesAsked;
            download->serve(job, path.mid(7).toULongLong());
        } else {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        }
    }

    MovieDownload *download = nullptr;
    int moviesAsked = 0;
};

enum class Asked { OnceFetched, WhileFetching, ForAnEarlierMovie, BeforeANewMovieIsNamed };

} // namespace

Q_DECLARE_METATYPE(Asked)

class TestMovieServing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(site_.start());
        site_.setAnswer(u"/other.swf"_s, 200, banner::stillMovie(kLink));
        profile_.installUrlSchemeHandler(kScheme, &files_);
    }

    void init()
    {
        download_ = std::make_unique<MovieDownload>();
        files_.download = download_.get();
        files_.moviesAsked = 0;
        page_ = std::make_unique<QWebEnginePage>(&profile_);
        QSignalSpy loaded(page_.get(), &QWebEnginePage::loadFinished);
        page_->load(QUrl(kPlayerScheme + u"://test/page.html"_s));
        QVERIFY(waitFor([&] { return !loaded.isEmpty(); }));
        QCOMPARE(loaded.first().first().toBool(), true);
    }

    void cleanup()
    {
        page_.reset();
        files_.download = nullptr;
        download_.reset();
    }

    void answersWithTheMovieOnceThere_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<Asked>("asked");
        QTest::addColumn<QString>("answer"); // "movie": its type and bytes
        QTest::newRow("asked once fetched") << 200 << Asked::OnceFetched << u"movie"_s;
        QTest::newRow("asked while it is fetched") << 200 << Asked::WhileFetching << u"movie"_s;
        QTest::newRow("not found, asked after") << 404 << Asked::OnceFetched << u"failed"_s;
        QTest::newRow("not found, asked while it is fetched")
            << 404 << Asked::WhileFetching << u"failed"_s;
        QTest::newRow("asked for an earlier movie")
            << 200 << Asked::ForAnEarlierMovie << u"aborted"_s;
        QTest::newRow("a new movie named while asked")
            << 200 << Asked::BeforeANewMovieIsNamed << u"aborted"_s;
    }
    void answersWithTheMovieOnceThere()
    {
        QFETCH(int, status);
        QFETCH(Asked, asked);
        QFETCH(QString, answer);
        const QByteArray movie = banner::movie(kLink);
        const QString path = u"/movie-%1.swf"_s.arg(++movies_);
        site_.setAnswer(path, status, movie);
        const bool whileFetching
            = asked == Asked::WhileFetching || asked == Asked::BeforeANewMovieIsNamed;
        if (whileFetching)
            site_.hold(path);
        QSignalSpy finished(download_.get(), &MovieDownload::finished);

        download_->start(site_.address(path));
        const quint64 generation = download_->generation();
        if (!whileFetching)
            QVERIFY(waitFor([&] { return finished.size() == 1; }));
        if (asked == Asked::ForAnEarlierMovie) {
            download_->start(site_.address(u"/other.swf"_s));
            QVERIFY(waitFor([&] { return finished.size() == 2; }));
        }
        QVariant came;
        QVERIFY(runScript(page_.get(), u"ask(%1); 1"_s.arg(generation), came));
        QVERIFY(waitFor([&] { return files_.moviesAsked == 1; }));
        if (asked == Asked::WhileFetching)
            site_.release(path);
        if (asked == Asked::BeforeANewMovieIsNamed)
            download_->start(site_.address(u"/other.swf"_s));

        QVERIFY(waitFor(
            [&] { return runScript(page_.get(), u"window.answer"_s, came) && !came.isNull(); }));
        if (answer == u"movie")
            answer = u"application/x-shockwave-flash "_s + QString::fromLatin1(movie.toBase64());
        QCOMPARE(came.toString(), answer);
    }

private:
    LoopbackSite site_;
    Files files_;
    QWebEngineProfile profile_; // off the record
    std::unique_ptr<QWebEnginePage> page_; // goes before its profile
    std::unique_ptr<MovieDownload> download_;
    int movies_ = 0;
};

ZANDREL_GUI_TEST_MAIN(TestMovieServing)
#include "tst_movie_serving.moc"
