#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QObject;

// One file fetched over HTTP(S), whole, into memory.
struct FetchRequest {
    QUrl url;
    // A larger answer is abandoned.
    qint64 maxBytes = 1 << 20;
    // The transfer is abandoned when no data moves for this long.
    int transferTimeoutMs = 30000;
    // ... and when it is not over this long after it began, however it moves.
    int deadlineMs = 120000;
    // Each address the transfer goes to, the first and every redirect, must
    // pass; none set lets every address pass.
    std::function<bool(const QUrl&)> allowed;
};

struct FetchResult {
    QByteArray data;
    // Empty on success, else what went wrong, for the user.
    QString error;
    bool Ok() const { return error.isEmpty(); }
};

// Fetches files in the background, on the thread's event loop.
class HttpFetcher {
public:
    using Done = std::function<void(const FetchResult&)>;
    virtual ~HttpFetcher() = default;
    // Calls done once, later, from the event loop; when context (never null)
    // is destroyed first, the transfer is dropped and done is never called.
    virtual void Get(const FetchRequest& request, QObject* context, Done done) = 0;
};

// The fetcher over Qt's network access: certificates are checked as the
// system's trust store says, nothing is cached, redirects are followed only
// to addresses the request allows, and only an answer with status 200 is a
// file (any other end status is a failure that names it).
class QtHttpFetcher final : public HttpFetcher {
public:
    QtHttpFetcher();
    ~QtHttpFetcher() override;
    void Get(const FetchRequest& request, QObject* context, Done done) override;

private:
    std::unique_ptr<QNetworkAccessManager> m_manager;
};
