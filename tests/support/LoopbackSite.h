// A site of the test's own in the test's process, on 127.0.0.1: each path answers with what the
// test set for it, now or only when the test says so, or the connection closes with nothing
// said. Plain HTTP/1.1, one request a connection.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace test_support {

class LoopbackSite {
public:
    LoopbackSite();
    bool start();
    // The address of `path` on this site.
    QString address(const QString &path) const;

    // What `path` answers; a path not set answers 404.
    void setAnswer(const QString &path, int status, const QByteArray &body = {});
    // Requests of `path` wait, unanswered, until released or closed.
    void hold(const QString &path);
    // The waiting requests of `path` get its answer, and later ones at once.
    void release(const QString &path);
    // Requests of `path`, those waiting and later ones, end with nothing said (the client may
    // send its request again once: that one too).
    void close(const QString &path);
    int waiting(const QString &path) const;

    // The head of every request read so far (request line and header fields), in order.
    QStringList requests() const { return requests_; }

private:
    struct Answer {
        int status = 404;
        QByteArray body;
    };
    void read(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QString &path);

    QTcpServer server_;
    QHash<QString, Answer> answers_;
    QHash<QString, QList<QPointer<QTcpSocket>>> held_; // by path, for the paths held
    QSet<QString> closing_;
    QStringList requests_;
};

// An address on 127.0.0.1 where nothing listens: connections to it are refused.
QString refusingAddress();

} // namespace test_support
