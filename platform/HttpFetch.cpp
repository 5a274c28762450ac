#include "platform/HttpFetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <memory>

QtHttpFetcher::QtHttpFetcher() : m_manager(std::make_unique<QNetworkAccessManager>())
{
    m_manager->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

QtHttpFetcher::~QtHttpFetcher() = default;

namespace {

bool Allowed(const FetchRequest& request, const QUrl& url)
{
    return !request.allowed || request.allowed(url);
}

QString RefusedAddress(const QUrl& url)
{
    return QStringLiteral("The address %1 is refused.").arg(url.toDisplayString());
}

constexpr int kHttpOk = 200;
// Redirects followed before the transfer is abandoned; a reply that gives up
// redirecting by itself reports only the status of its last hop.
constexpr int kMaxRedirects = 10;

QString TooManyRedirects()
{
    return QStringLiteral("The server redirected too many times.");
}

// The failure of a finished reply, empty when it brought a whole file.
QString ReplyFailure(QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A redirect back to an address already visited ends the reply without an
    // error, with an interim status left over; no server answers with one.
    if (status.isValid() && status.toInt() >= 100 && status.toInt() < 200)
        return TooManyRedirects();
    if (status.isValid() && status.toInt() != kHttpOk) {
        const QString reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
        return reason.isEmpty() ? QStringLiteral("The server answered with status %1.").arg(status.toInt())
                                : QStringLiteral("The server answered with status %1 (%2).").arg(status.toInt()).arg(reason);
    }
    if (reply.error() == QNetworkReply::OperationCanceledError)
        return QStringLiteral("The server did not answer in time.");
    if (reply.error() != QNetworkReply::NoError)
        return reply.errorString();
    if (!status.isValid() && reply.url().scheme().startsWith(QLatin1String("http")))
        return QStringLiteral("The server gave no status.");
    return {};
}

}  // namespace

void QtHttpFetcher::Get(const FetchRequest& request, QObject* context, Done done)
{
    if (!Allowed(request, request.url)) {
        QTimer::singleShot(0, context, [done, url = request.url] { done({{}, RefusedAddress(url)}); });
        return;
    }
    QNetworkRequest networkRequest(request.url);
    networkRequest.setTransferTimeout(request.transferTimeoutMs);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::UserVerifiedRedirectPolicy);
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    networkRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QNetworkReply* reply = m_manager->get(networkRequest);

    // Our own reason for abandoning the transfer, when we abandon it.
    auto abandoned = std::make_shared<QString>();
    auto abandon = [reply, abandoned](const QString& reason) {
        if (abandoned->isEmpty())
            *abandoned = reason;
        reply->abort();
    };
    auto redirects = std::make_shared<int>(0);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, request, abandon, redirects](const QUrl& target) {
        if (++*redirects > kMaxRedirects)
            abandon(TooManyRedirects());
        else if (Allowed(request, target))
            emit reply->redirectAllowed();
        else
            abandon(QStringLiteral("Redirected to a refused address: %1").arg(target.toDisplayString()));
    });
    const qint64 maxBytes = request.maxBytes;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [maxBytes, abandon](qint64 received, qint64 total) {
        if (received > maxBytes || total > maxBytes)
            abandon(QStringLiteral("The file is larger than %1 bytes.").arg(maxBytes));
    });
    // The idle time-out alone lets a server that trickles a byte now and then
    // hold the transfer open for ever.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [abandon, limit = request.deadlineMs] {
        abandon(QStringLiteral("The transfer did not end within %1 s.").arg(limit / 1000.0, 0, 'f', 1));
    });
    deadline->start(request.deadlineMs);
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    // The context may be half destroyed when its end aborts the transfer, so
    // the answer goes through a guard rather than through the context itself.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, guard = QPointer<QObject>(context), abandoned,
                                                              maxBytes, done] {
        if (guard.isNull())
            return;
        FetchResult result;
        if (!abandoned->isEmpty())
            result.error = *abandoned;
        else if (const QString failure = ReplyFailure(*reply); !failure.isEmpty())
            result.error = failure;
        else if ((result.data = reply->readAll()).size() > maxBytes)
            result = {{}, QStringLiteral("The file is larger than %1 bytes.").arg(maxBytes)};
        done(result);
    });
    QObject::connect(context, &QObject::destroyed, reply, &QNetworkReply::abort);
}
