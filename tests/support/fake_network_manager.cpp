// A stand-in for NetworkManager on a bus of the test's own: the service and its manager object
// with State and Connectivity as NetworkManager's D-Bus API has them, and the signals it sends
// when they change. Each line on standard input is a new State (20 disconnected, 70 connected
// to the internet); it says "ready" once it is on the bus.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QSocketNotifier>
#include <QVariantMap>

#include <cstdio>

#include <unistd.h>

namespace {
const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kPath = QStringLiteral("/org/freedesktop/NetworkManager");
constexpr uint kConnectedGlobal = 70;
constexpr uint kConnectivityFull = 4;
constexpr uint kConnectivityNone = 1;
} // namespace

class Manager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager")
    Q_PROPERTY(uint State READ state)
    Q_PROPERTY(uint Connectivity READ connectivity)
    Q_PROPERTY(QDBusObjectPath PrimaryConnection READ primaryConnection)
public:
    explicit Manager(QDBusConnection bus) : bus_(bus) { }
    uint state() const { return state_; }
    uint connectivity() const
    {
        return state_ == kConnectedGlobal ? kConnectivityFull : kConnectivityNone;
    }
    QDBusObjectPath primaryConnection() const { return QDBusObjectPath(QStringLiteral("/")); }

    void setState(uint state)
    {
        state_ = state;
        QDBusMessage changed = QDBusMessage::createSignal(kPath,
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
        changed << kService
                << QVariantMap { { QStringLiteral("State"), QVariant::fromValue(state_) },
                       { QStringLiteral("Connectivity"), QVariant::fromValue(connectivity()) } }
                << QStringList();
        bus_.send(changed);
        QDBusMessage stateChanged
            = QDBusMessage::createSignal(kPath, kService, QStringLiteral("StateChanged"));
        stateChanged << QVariant::fromValue(state_);
        bus_.send(stateChanged);
    }

signals:
    void StateChanged(uint state);

private:
    QDBusConnection bus_;
    uint state_ = kConnectedGlobal;
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fake_network_manager BUS_ADDRESS\n");
        return 2;
    }
    QDBusConnection bus
        = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), QStringLiteral("nm"));
    Manager manager(bus);
    if (!bus.registerObject(kPath, &manager, QDBusConnection::ExportAllProperties)
        || !bus.registerService(kService)) {
        std::fprintf(stderr, "fake_network_manager: cannot take the name on %s\n", argv[1]);
        return 1;
    }
    // Lines may come several at a time: each one counts.
    QSocketNotifier input(0, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char chunk[256];
        const ssize_t got = ::read(0, chunk, sizeof chunk);
        if (got <= 0) {
            QCoreApplication::quit(); // the test has gone
            return;
        }
        pending.append(chunk, got);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
            bool isNumber = false;
            const uint state = pending.left(end).trimmed().toUInt(&isNumber);
            if (isNumber)
                manager.setState(state);
        }
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "fake_network_manager.moc"
