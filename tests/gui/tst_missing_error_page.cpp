// The web pane of a client installed without its error page: built into a tree whose Res/
// holds the loading page only, so the program finds no error page as a user's would.
#include "GuiTest.h"
#include "TestSupport.h"
#include "UnitMain.h"
#include "components/TEmbeddedWB.h"
#include "content/NetworkRetry.h"
#include "content/SiteAddresses.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QUrl>
#include <QWebEnginePage>

using namespace Qt::StringLiterals;
using namespace test_support;

class TestMissingErrorPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(QFileInfo::exists(LoadingPageUrl()));
        QVERIFY(!QFileInfo::exists(ErrorPageUrl()));
        // The site is to be unreachable (the other tests' demo site is not running).
        QTcpSocket site;
        const QUrl base(BaseUrl);
        site.connectToHost(base.host(), quint16(base.port()));
        QVERIFY2(!site.waitForConnected(5000), "something answers at the site's address");
    }

    void aFailureWithoutTheErrorPageStopsThePane()
    {
        RecordingBrowser browser;
        TFormMain form(browser);
        QSignalSpy failures(form.EmbeddedWB1, &TEmbeddedWB::NavigateError);
        form.showCentred();
        // The loading page leads on to the mini page, which fails; the error page fails too.
        QVERIFY(waitFor([&] { return failures.size() >= 2; }));
        QCOMPARE(failures.at(0).at(0).toString(), FrameUrl);
        QVERIFY(failures.at(1).at(0).toString().endsWith(u"/Res/error.html"_s));
        // And there it stops. Nothing comes after a stop to wait on; going to the error page again
        // would start within milliseconds of the failure (the mini page is tried again only
        // after the network retry's pause).
        QSignalSpy starts(form.EmbeddedWB1->page(), &QWebEnginePage::loadStarted);
        QVERIFY(!waitFor([&] { return failures.size() > 2 || !starts.isEmpty(); }, 1500));
    }

    void theMiniPageComesBackWithTheSiteThoughTheErrorPageIsMissing()
    {
        RecordingBrowser browser;
        TFormMain form(browser);
        QSignalSpy failures(form.EmbeddedWB1, &TEmbeddedWB::NavigateError);
        QSignalSpy completed(form.EmbeddedWB1, &TEmbeddedWB::DocumentComplete);
        form.showCentred();
        QVERIFY(waitFor([&] { return failures.size() >= 2; }));
        DemoSite site;
        QVERIFY(site.start());
        QVERIFY(waitFor(
            [&] {
                return std::any_of(
                    completed.begin(), completed.end(), [](const QList<QVariant> &event) {
                        return event.at(0).toString() == FrameUrl;
                    });
            },
            3 * NetworkRetry::kFirstPauseMs + kDeadlineMs));
    }
};

ZANDREL_GUI_TEST_MAIN(TestMissingErrorPage)
#include "tst_missing_error_page.moc"
