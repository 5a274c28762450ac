/*
 * Tests QtHttpFetcher against LocalHttpServer, whose paths are scripted with fixed answers. Each
 * case runs one Get to its end. It then checks either the exact bytes returned or a phrase of the
 * error text, and a failure must come back with no data. The cases cover the size limit, the
 * address filter on the first URL and on redirects, the idle time-out, the overall deadline,
 * non-200 statuses and redirect loops. A last test checks that nothing is delivered once the
 * context object is destroyed.
 */
#include "platform/HttpFetch.h"
#include "tests/support/LocalHttpServer.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Fetches and waits for the answer (or gives up after a generous while).
std::optional<FetchResult> Fetch(HttpFetcher& fetcher, const FetchRequest& request)
{
    // Spins a local event loop until the callback quits it or a 20 s guard timer does; nullopt
    // means no answer came at all.
    std::optional<FetchResult> result;
    QObject context;
    QEventLoop loop;
    // context lives on this frame, so it outlives the loop that waits for the callback.
    fetcher.Get(request, &context, [&](const FetchResult& r) {
        result = r;
        loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
}

// Defaults are a 1000-byte limit, a 10 s idle time-out and a 20 s deadline.
FetchRequest Request(const QUrl& url, qint64 maxBytes = 1000, int timeoutMs = 10000, int deadlineMs = 20000)
{
    FetchRequest request;
    request.url = url;
    request.maxBytes = maxBytes;
    request.transferTimeoutMs = timeoutMs;
    request.deadlineMs = deadlineMs;
    request.allowed = [](const QUrl& u) { return u.host() == QLatin1String("127.0.0.1"); };
    return request;
}

}  // namespace

TEST(HttpFetch, AnswersAndFailures)
{
    LocalHttpServer server;
    server.Serve(QStringLiteral("/v.txt"), QByteArray("{\"a\":1}"));
    // 2000 bytes against the default 1000-byte limit.
    server.Serve(QStringLiteral("/big"), QByteArray(2000, 'x'));
    server.Serve(QStringLiteral("/moved"), {302, {}, server.Url(QStringLiteral("/v.txt")).toEncoded(), false});
    server.Serve(QStringLiteral("/away"), {302, {}, "http://192.0.2.1/v.txt", false});
    server.Serve(QStringLiteral("/silent"), {200, {}, {}, true});
    server.Serve(QStringLiteral("/empty"), {204, {}, {}, false});
    server.Serve(QStringLiteral("/part"), {206, "{\"a\"", {}, false});
    // A redirect status with nothing to follow, expected to fail as a plain status 302.
    server.Serve(QStringLiteral("/nowhere"), {302, {}, {}, false});
    server.Serve(QStringLiteral("/loop"), {302, {}, server.Url(QStringLiteral("/loop")).toEncoded(), false});
    server.Serve(QStringLiteral("/ping"), {302, {}, server.Url(QStringLiteral("/pong")).toEncoded(), false});
    server.Serve(QStringLiteral("/pong"), {302, {}, server.Url(QStringLiteral("/ping")).toEncoded(), false});
    server.Serve(QStringLiteral("/trickle"), {200, QByteArray(100, 'x'), {}, false, 200});
    QtHttpFetcher fetcher;

    const struct {
        const char* what;
        FetchRequest request;
        QByteArray data;    // when it succeeds
        const char* error;  // part of the failure text; nullptr: success
    } cases[] = {
        {"a file", Request(server.Url(QStringLiteral("/v.txt"))), "{\"a\":1}", nullptr},
        {"a redirect to an allowed address", Request(server.Url(QStringLiteral("/moved"))), "{\"a\":1}", nullptr},
        {"no such file", Request(server.Url(QStringLiteral("/none"))), {}, "not found"},
        {"too large", Request(server.Url(QStringLiteral("/big"))), {}, "larger than 1000 bytes"},
        {"a redirect to a refused address", Request(server.Url(QStringLiteral("/away"))), {}, "refused address"},
        {"a refused address", Request(QUrl(QStringLiteral("http://192.0.2.1/v.txt"))), {}, "is refused"},
        {"no answer", Request(server.Url(QStringLiteral("/silent")), 1000, 300), {}, "did not answer in time"},
        {"no content", Request(server.Url(QStringLiteral("/empty"))), {}, "status 204"},
        {"partial content", Request(server.Url(QStringLiteral("/part"))), {}, "status 206"},
        {"a redirect to nowhere", Request(server.Url(QStringLiteral("/nowhere"))), {}, "status 302"},
        {"a redirect to itself", Request(server.Url(QStringLiteral("/loop"))), {}, "redirected too many times"},
        {"a redirect loop", Request(server.Url(QStringLiteral("/ping"))), {}, "redirected too many times"},
        // Each byte comes well within the idle time-out, the whole never within the deadline.
        {"a trickle", Request(server.Url(QStringLiteral("/trickle")), 1000, 10000, 1000), {}, "did not end within 1.0 s"},
    };
    for (const auto& c : cases) {
        const std::optional<FetchResult> result = Fetch(fetcher, c.request);
        // Every case, the failing ones too, must call back before the guard timer fires.
        ASSERT_TRUE(result) << c.what;
        if (c.error) {
            EXPECT_TRUE(result->error.contains(QLatin1String(c.error), Qt::CaseInsensitive))
                << c.what << ": " << result->error.toStdString();
            // A failed fetch hands back no partial data.
            EXPECT_TRUE(result->data.isEmpty()) << c.what;
        } else {
            EXPECT_TRUE(result->Ok()) << c.what << ": " << result->error.toStdString();
            EXPECT_EQ(result->data, c.data) << c.what;
        }
    }
    EXPECT_FALSE(server.Requests().contains(QStringLiteral("/away/v.txt")));
}

TEST(HttpFetch, NoAnswerReachesAContextThatIsGone)
{
    LocalHttpServer server;
    server.Serve(QStringLiteral("/silent"), {200, {}, {}, true});
    server.Serve(QStringLiteral("/v.txt"), QByteArray("x"));
    QtHttpFetcher fetcher;
    bool called = false;
    {
        QObject context;
        // The context is destroyed at the end of this block while /silent still holds the request
        // open.
        fetcher.Get(Request(server.Url(QStringLiteral("/silent"))), &context, [&](const FetchResult&) { called = true; });
    }
    // Running a second fetch spins the event loop, which gives anything queued for the first
    // request a chance to be delivered; none may reach its callback.
    ASSERT_TRUE(Fetch(fetcher, Request(server.Url(QStringLiteral("/v.txt")))));
    EXPECT_FALSE(called);
}
