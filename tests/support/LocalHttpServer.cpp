/*
 * Runs a small HTTP responder for tests. The constructor listens on a loopback port picked by the
 * system. For each connection it gathers bytes until the blank line that ends the headers. Answer
 * then takes the path from the request line, records it and writes the response registered for
 * that path, or a 404. A response either goes out at once and closes, is never sent, or trickles
 * its body one byte per timer tick.
 */
#include "tests/support/LocalHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

LocalHttpServer::LocalHttpServer()
{
    // Port 0 lets the system choose a free port, so the real one can only be read after listen.
    m_server.listen(QHostAddress::LocalHost, 0);
    m_port = m_server.serverPort();
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // A request can arrive over several readyRead signals. The bytes so far are kept
                // in a dynamic property, so each socket holds its own buffer.
                socket->setProperty("request", socket->property("request").toByteArray() + socket->readAll());
                const QByteArray request = socket->property("request").toByteArray();
                if (request.contains("\r\n\r\n"))
                    Answer(socket, request);
            });
        }
    });
}

QUrl LocalHttpServer::Url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
}

void LocalHttpServer::Answer(QTcpSocket* socket, const QByteArray& request)
{
    // In a request line such as "GET /a HTTP/1.1" the second space-separated field is the path,
    // query included. The method is not looked at.
    const QList<QByteArray> firstLine = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = firstLine.size() > 1 ? QString::fromLatin1(firstLine[1]) : QString();
    m_requests.append(path);
    const auto it = m_responses.constFind(path);
    const Response response = it == m_responses.constEnd() ? Response{404, "not found", {}, false} : *it;
    if (response.silent)
        return;
    // Only these statuses get their usual reason phrase; any other status is sent with "Status".
    const QByteArray reason = response.status == 200   ? "OK"
                              : response.status == 204 ? "No Content"
                              : response.status == 206 ? "Partial Content"
                              : response.status == 302 ? "Found"
                              : response.status == 404 ? "Not Found"
                                                       : "Status";
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(response.status) + " " + reason + "\r\n";
    if (!response.location.isEmpty())
        answer += "Location: " + response.location + "\r\n";
    // The Content-Length counts the body in bytes, and with Connection: close the client also sees
    // the end when the socket closes.
    answer += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\nConnection: close\r\n\r\n";
    if (response.trickleMs <= 0) {
        socket->write(answer + response.body);
        socket->disconnectFromHost();
        return;
    }
    socket->write(answer);
    // The timer is a child of the socket, so it goes away with the socket's deleteLater on
    // disconnect.
    auto* timer = new QTimer(socket);
    // The lambda is not mutable, so the count of bytes sent lives in a shared object that every
    // tick can advance.
    auto sent = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body = response.body] {
        if (*sent >= body.size()) {
            timer->stop();
            socket->disconnectFromHost();
            return;
        }
        socket->write(body.mid((*sent)++, 1));
    });
    timer->start(response.trickleMs);
}
