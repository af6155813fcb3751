/*
 * Serves canned HTTP answers on the local host, choosing by the request's path whether to answer,
 * hold or abort. For each complete request head, read() checks closing_ first, then held_, and
 * otherwise calls answer(), so the public setters steer later requests by changing those
 * containers. Sockets delete themselves once disconnected, which is why held_ keeps guarded
 * pointers that may turn null. The port in address() exists only after start() has succeeded.
 */
#include "LoopbackSite.h"

using namespace Qt::StringLiterals;

namespace test_support {

LoopbackSite::LoopbackSite()
{
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            socket->setParent(&server_);
            QObject::connect(
                socket, &QTcpSocket::readyRead, &server_, [this, socket] { read(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool LoopbackSite::start()
{
    return server_.listen(QHostAddress::LocalHost);
}

QString LoopbackSite::address(const QString &path) const
{
    return u"http://127.0.0.1:%1%2"_s.arg(server_.serverPort()).arg(path);
}

void LoopbackSite::setAnswer(const QString &path, int status, const QByteArray &body)
{
    // Ends a close of the path but not a hold: waiting requests stay until release(), which sends
    // the answer set by then.
    closing_.remove(path);
    answers_.insert(path, { status, body });
}

void LoopbackSite::hold(const QString &path)
{
    closing_.remove(path);
    // Indexing creates an empty list if there is none, and the key's presence alone marks the path
    // as held.
    held_[path];
}

void LoopbackSite::release(const QString &path)
{
    const QList<QPointer<QTcpSocket>> waiting = held_.take(path);
    for (QTcpSocket *socket : waiting) {
        if (socket)
            answer(socket, path);
    }
}

void LoopbackSite::close(const QString &path)
{
    closing_.insert(path);
    const QList<QPointer<QTcpSocket>> waiting = held_.take(path);
    for (QTcpSocket *socket : waiting) {
        if (socket)
            socket->abort();
    }
}

int LoopbackSite::waiting(const QString &path) const
{
    // Requests whose client has since gone still count, as entries leave only through release() or
    // close().
    return int(held_.value(path).size());
}

// Answers once the whole head has come; a request has no body here.
void LoopbackSite::read(QTcpSocket *socket)
{
    // Peeking leaves an incomplete head in the buffer, so the next readyRead sees it from its
    // start.
    const QByteArray received = socket->peek(socket->bytesAvailable());
    const qsizetype end = received.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    socket->skip(end + 4);
    const QString head = QString::fromLatin1(received.left(end));
    requests_.append(head);
    // "GET /a?x=1 HTTP/1.1" gives "/a?x=1", so a query is part of the key.
    const QString path = head.section(u' ', 1, 1);
    if (closing_.contains(path))
        socket->abort();
    else if (held_.contains(path))
        held_[path].append(socket);
    else
        answer(socket, path);
}

void LoopbackSite::answer(QTcpSocket *socket, const QString &path)
{
    const Answer answer = answers_.value(path);
    socket->write("HTTP/1.1 " + QByteArray::number(answer.status)
        + " Answer\r\nContent-Type: application/x-shockwave-flash\r\nContent-Length: "
        + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n" + answer.body);
    socket->disconnectFromHost();
}

QString refusingAddress()
{
    // A port just given up: nothing listens on it, unless another program takes it meanwhile.
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost))
        return {};
    const quint16 port = server.serverPort();
    server.close();
    return u"http://127.0.0.1:%1/banner.swf"_s.arg(port);
}

} // namespace test_support
