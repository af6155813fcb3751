// Which activation token the tray item hands on with a panel's activation: the one the panel
// provided just before it, once, and never one provided for another call.
#include "platform/posix/dbus/StatusNotifierItem.h"

#include <QDBusAbstractAdaptor>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestTrayActivationToken : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // No bus: the item's methods are called as the bus would call them.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zandrel-test-bus");
    }

    void eachActivationGetsTheTokenProvidedForIt_data()
    {
        QTest::addColumn<QStringList>("calls"); // "Provide:<token>" or a method's name
        QTest::addColumn<QStringList>("tokens"); // as each activation hands them on
        QTest::newRow("no token") << QStringList { u"Activate"_s } << QStringList { QString() };
        QTest::newRow("a token") << QStringList { u"Provide:t1"_s, u"Activate"_s }
                                 << QStringList { u"t1"_s };
        QTest::newRow("used once") << QStringList { u"Provide:t1"_s, u"Activate"_s, u"Activate"_s }
                                   << QStringList { u"t1"_s, QString() };
        QTest::newRow("the next one provided before the first activation is handed on")
            << QStringList { u"Provide:t1"_s, u"Activate"_s, u"Provide:t2"_s, u"Activate"_s }
            << QStringList { u"t1"_s, u"t2"_s };
        QTest::newRow("given for the menu") << QStringList { u"Provide:t1"_s, u"ContextMenu"_s,
            u"Activate"_s } << QStringList { QString() };
        QTest::newRow("given for the secondary activation") << QStringList { u"Provide:t1"_s,
            u"SecondaryActivate"_s, u"Activate"_s } << QStringList { QString() };
        QTest::newRow("given for a scroll") << QStringList { u"Provide:t1"_s, u"Scroll"_s,
            u"Activate"_s } << QStringList { QString() };
    }
    void eachActivationGetsTheTokenProvidedForIt()
    {
        QFETCH(QStringList, calls);
        QFETCH(QStringList, tokens);
        dbus_tray::StatusNotifierItem item;
        auto *adaptor = item.findChild<QDBusAbstractAdaptor *>();
        QVERIFY(adaptor);
        QSignalSpy activations(&item, &dbus_tray::StatusNotifierItem::activated);

        // All before the item's queued signals go, as calls that come in one after the other.
        for (const QString &call : calls) {
            bool called = false;
            if (call.startsWith(u"Provide:"_s))
                called = QMetaObject::invokeMethod(
                    adaptor, "ProvideXdgActivationToken", Q_ARG(QString, call.mid(8)));
            else if (call == u"Scroll"_s)
                called = QMetaObject::invokeMethod(
                    adaptor, "Scroll", Q_ARG(int, 1), Q_ARG(QString, u"vertical"_s));
            else
                called = QMetaObject::invokeMethod(
                    adaptor, call.toLatin1().constData(), Q_ARG(int, 0), Q_ARG(int, 0));
            QVERIFY2(called, qPrintable(call));
        }

        QTRY_COMPARE(activations.count(), tokens.count());
        QStringList handedOn;
        for (const QList<QVariant> &activation : activations)
            handedOn << activation.at(0).toString();
        QCOMPARE(handedOn, tokens);
    }
};

QTEST_GUILESS_MAIN(TestTrayActivationToken)
#include "tst_tray_activation_token.moc"
