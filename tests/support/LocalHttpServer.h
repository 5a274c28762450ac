#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

// A small HTTP/1.1 server on 127.0.0.1 (an ephemeral port) in the test's own
// thread: it answers GET requests with the responses it was given, and 404
// for any other path.
class LocalHttpServer : public QObject {
public:
    struct Response {
        int status = 200;
        QByteArray body;
        // The Location of a redirect.
        QByteArray location;
        // Accepts the request and never answers.
        bool silent = false;
        // Sends the body one byte at a time, this many milliseconds apart.
        int trickleMs = 0;
    };

    LocalHttpServer();

    void Serve(const QString& path, const Response& response) { m_responses[path] = response; }
    void Serve(const QString& path, const QByteArray& body) { Serve(path, Response{200, body, {}, false}); }
    QUrl Url(const QString& path) const;
    // Stops listening; the port then refuses connections.
    void Close() { m_server.close(); }
    // The paths requested so far, in order.
    const QStringList& Requests() const { return m_requests; }

private:
    void Answer(class QTcpSocket* socket, const QByteArray& request);

    QTcpServer m_server;
    quint16 m_port = 0;
    QMap<QString, Response> m_responses;
    QStringList m_requests;
};
