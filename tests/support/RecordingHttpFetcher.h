#pragma once

#include "platform/HttpFetch.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <QUrl>

// Reaches no network: notes each address asked for and answers, from the event
// loop, with the answer it was given (by default a failure).
class RecordingHttpFetcher : public HttpFetcher {
public:
    FetchResult answer{{}, QStringLiteral("No network in tests.")};

    void Get(const FetchRequest& request, QObject* context, Done done) override
    {
        m_urls.append(request.url);
        QTimer::singleShot(0, context, [done, result = answer] { done(result); });
    }

    const QList<QUrl>& Urls() const { return m_urls; }

private:
    QList<QUrl> m_urls;
};
