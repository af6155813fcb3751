/*
 * Compares the joined addresses with spelled-out paths, so a changed page path or folder layout
 * shows up here. Site pages hang off BaseUrl, which must end in a slash because paths are appended
 * as they are; local pages hang off the program's folder. The cache stamp comes last, behind an
 * address that already has its question mark.
 */
#include "content/SiteAddresses.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSiteAddresses : public QObject {
    Q_OBJECT
private slots:

    // The one place the tests spell the site's pages: the table's values as the site has them.
    void addressesAreJoinedFromBaseUrl()
    {
        QCOMPARE(BaseUrl, BuiltInBaseUrl());
        QVERIFY(BaseUrl.endsWith(u'/'));
        QCOMPARE(FrameUrl, BaseUrl + u"mini_web/frame.html?"_s);
        QCOMPARE(FlashUrl, BaseUrl + u"mini_web/flash.php?ext=.swf"_s);
        QCOMPARE(site_pages::kSearch, u"sell/search.php?kw="_s);
        QCOMPARE(site_pages::kLogin, u"member/login.php"_s);
        QCOMPARE(site_pages::kRegister, u"member/register.php"_s);
        QCOMPARE(site_pages::kFeedback, u"feedback/"_s);
        // The home text is the base without its closing slash, so adding one must give the base
        // back.
        QCOMPARE(SiteHomeText() + u'/', BaseUrl);
        QCOMPARE(MainWindowClassName(), BaseUrl);
        QVERIFY(PartnerSiteAUrl().endsWith(u'/') && PartnerSiteBUrl().endsWith(u'/'));
    }

    void localPagesSitBesideTheProgramFolder()
    {
        const QString dir = QCoreApplication::applicationDirPath();
        QCOMPARE(ResRoot(), dir + u"/../"_s);
        QCOMPARE(LoadingPageUrl(), dir + u"/../Res/loading.html"_s);
        QCOMPARE(ErrorPageUrl(), dir + u"/../Res/error.html"_s);
    }

    void resRootIsJoinedNotNormalised_data()
    {
        QTest::addColumn<QString>("executableDir");
        QTest::addColumn<QString>("resRoot");
        QTest::newRow("installed") << u"/opt/zandrel/bin"_s << u"/opt/zandrel/bin/../"_s;
        // A separator already there is not doubled, so both spellings of the folder give the same
        // root.
        QTest::newRow("trailing separator") << u"/opt/zandrel/bin/"_s << u"/opt/zandrel/bin/../"_s;
        // The root folder is itself a separator: "/" gives "/../", not "//../".
        QTest::newRow("root folder") << u"/"_s << u"/../"_s;
        QTest::newRow("name with spaces") << u"/home/a b/bin"_s << u"/home/a b/bin/../"_s;
    }
    void resRootIsJoinedNotNormalised()
    {
        QFETCH(QString, executableDir);
        QFETCH(QString, resRoot);
        QCOMPARE(resRootFor(executableDir), resRoot);
    }

    void cacheStampIsTheTimeOfDayBehindTheQuestionMark()
    {
        const QString stamp = CacheStamp();
        QVERIFY2(stamp.startsWith(u"&_="_s), qPrintable(stamp));
        // Hours, minutes and seconds, whatever the separator and designator.
        QVERIFY2(
            QRegularExpression(u"^&_=\\D*\\d{1,2}.\\d\\d.\\d\\d\\D*$"_s).match(stamp).hasMatch(),
            qPrintable(stamp));
        // FrameUrl ends in the question mark and FlashUrl already has a parameter, so a stamp that
        // starts with "&" suits both.
        QVERIFY((FrameUrl + stamp).contains(u"frame.html?&_="_s));
        QVERIFY((FlashUrl + stamp).contains(u".swf&_="_s));
    }
};

// applicationDirPath() needs an application object; this main creates one without a display.
QTEST_GUILESS_MAIN(TestSiteAddresses)
#include "tst_site_addresses.moc"
