#include "mainwindow/UpdateCheck.h"
#include "platform/HttpFetch.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TestSigningKey.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(UpdateCheck, VersionFileParsing)
{
    const struct {
        const char* what;
        const char* json;
        bool valid;
        ProgramVersion version;
    } cases[] = {
        {"published", R"({"vorlexIII":{"url":"https://h/Setup.exe","version":{"maj":4,"min":3,"release":0}}})", true, {4, 3, 0}},
        {"more members", R"({"other":1,"vorlexIII":{"x":[],"url":"https://h/S.exe","version":{"release":12,"min":0,"maj":5}}})", true, {5, 0, 12}},
        {"not JSON", R"({"vorlexIII":{"url":"https://h/S.exe",)", false, {}},
        {"empty", "", false, {}},
        {"an array", R"([1,2])", false, {}},
        {"no vorlexIII", R"({"vorlexII":{"url":"https://h/S.exe","version":{"maj":4,"min":3,"release":0}}})", false, {}},
        {"url not a string", R"({"vorlexIII":{"url":5,"version":{"maj":4,"min":3,"release":0}}})", false, {}},
        {"url empty", R"({"vorlexIII":{"url":"","version":{"maj":4,"min":3,"release":0}}})", false, {}},
        {"no version", R"({"vorlexIII":{"url":"https://h/S.exe"}})", false, {}},
        {"version part as text", R"({"vorlexIII":{"url":"https://h/S.exe","version":{"maj":"4","min":3,"release":0}}})", false, {}},
        {"version part missing", R"({"vorlexIII":{"url":"https://h/S.exe","version":{"maj":4,"min":3}}})", false, {}},
        {"fraction", R"({"vorlexIII":{"url":"https://h/S.exe","version":{"maj":4.5,"min":3,"release":0}}})", false, {}},
        {"negative", R"({"vorlexIII":{"url":"https://h/S.exe","version":{"maj":-4,"min":3,"release":0}}})", false, {}},
        {"huge", R"({"vorlexIII":{"url":"https://h/S.exe","version":{"maj":1e30,"min":3,"release":0}}})", false, {}},
    };
    for (const auto& c : cases) {
        QString error;
        const std::optional<PublishedVersion> published = ParseVersionFile(QByteArray(c.json), &error);
        EXPECT_EQ(published.has_value(), c.valid) << c.what;
        EXPECT_EQ(error.isEmpty(), c.valid) << c.what;
        if (published && c.valid) {
            EXPECT_EQ(published->version, c.version) << c.what;
        }
    }
    // The url is the string's text, without the quotes of the JSON text.
    EXPECT_EQ(ParseVersionFile(R"({"vorlexIII":{"url":"https://h/a%20b/S.exe","version":{"maj":4,"min":3,"release":0}}})")
                  ->installerUrl.toString(QUrl::FullyEncoded),
              QStringLiteral("https://h/a%20b/S.exe"));
}

TEST(UpdateCheck, OnlyHttpsOrTestLoopback)
{
    const struct {
        const char* url;
        bool normal, testMode;
    } cases[] = {
        {"https://www.example.com/Download/versions.txt", true, true},
        {"HTTPS://www.example.com/x", true, true},
        {"http://www.example.com/Download/versions.txt", false, false},
        {"http://127.0.0.1:8080/x", false, true},
        {"http://[::1]:8080/x", false, true},
        {"http://localhost/x", false, false},
        {"http://10.0.0.1/x", false, false},
        {"ftp://127.0.0.1/x", false, false},
        {"file:///tmp/x", false, false},
        {"https:///nohost", false, false},
        {"https://user:pw@www.example.com/x", false, false},
    };
    for (const auto& c : cases) {
        const QUrl url(QString::fromLatin1(c.url));
        EXPECT_EQ(IsAllowedUpdateAddress(url, false), c.normal) << c.url;
        EXPECT_EQ(IsAllowedUpdateAddress(url, true), c.testMode) << c.url;
    }
    EXPECT_EQ(VersionOfferCaption({4, 3, 0}), QStringLiteral("Version available Vorlex III : 4.3.0"));
}

namespace {

const QString kVersionPath = QStringLiteral("/Download/versions.txt");
const QString kInstallerPath = QStringLiteral("/files/SetupVorlexIII.exe");
const QString kOffer = QStringLiteral("New version is available.\nWould you download it ?");

class UpdateCheckRun : public ::testing::Test {
protected:
    UpdateCheckRun()
    {
        settings.versionFileUrl = server.Url(kVersionPath);
        settings.publicKey = key.PublicKey();
        settings.ownVersion = {4, 2, 8};
        settings.downloadFolder = dir.filePath(QStringLiteral("cache/Updates"));
        settings.allowLoopbackHttp = true;
        settings.transferTimeoutMs = 10000;
    }

    void Publish(const ProgramVersion& version, const QString& url = QString())
    {
        const QString installerUrl = url.isEmpty() ? server.Url(kInstallerPath).toString() : url;
        server.Serve(kVersionPath, QStringLiteral(R"({"vorlexIII":{"url":"%1","version":{"maj":%2,"min":%3,"release":%4}}})")
                                       .arg(installerUrl)
                                       .arg(version.major)
                                       .arg(version.minor)
                                       .arg(version.release)
                                       .toUtf8());
    }

    void ServeInstaller(const QByteArray& signature)
    {
        server.Serve(kInstallerPath, installer);
        server.Serve(kInstallerPath + QStringLiteral(".sig"), signature);
    }

    // Runs a check to its end; the outcome, or nothing when it never ended.
    std::optional<UpdateOutcome> Run(UpdateTrigger trigger)
    {
        UpdateCheck check(settings, fetcher, ui, launcher);
        check.SetMayAsk(mayAsk);
        std::optional<UpdateOutcome> outcome;
        QEventLoop loop;
        QObject::connect(&check, &UpdateCheck::Finished, &loop, [&](UpdateOutcome o, const QString& d) {
            outcome = o;
            detail = d;
            loop.quit();
        });
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        check.Start(trigger);
        loop.exec();
        EXPECT_FALSE(check.IsRunning());
        return outcome;
    }

    QString InstallerPath() const { return QDir(settings.downloadFolder).filePath(QStringLiteral("SetupVorlexIII.exe")); }

    QTemporaryDir dir;
    LocalHttpServer server;
    TestSigningKey key;
    QtHttpFetcher fetcher;
    ScriptedInteraction ui;
    RecordingProcessLauncher launcher;
    UpdateCheckSettings settings;
    std::function<bool()> mayAsk;
    QString detail;
    const QByteArray installer = QByteArray("MZ installer of 4.3.0 ").repeated(5000);
};

}  // namespace

TEST_F(UpdateCheckRun, ServerDownFromTheMenuSaysItCouldNotCheck)
{
    server.Close();
    ui.Expect(QStringLiteral("Could not check for a new version."));
    EXPECT_EQ(Run(UpdateTrigger::Menu), UpdateOutcome::CheckFailed);
    EXPECT_TRUE(launcher.Calls().empty());
}

TEST_F(UpdateCheckRun, ServerDownAtStartUpSaysNothing)
{
    server.Close();
    EXPECT_EQ(Run(UpdateTrigger::StartUp), UpdateOutcome::CheckFailed);
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(UpdateCheckRun, MalformedVersionFileIsAFailureNotUpToDate)
{
    for (const QByteArray& text : {QByteArray("{\"vorlexIII\":{\"url\":"), QByteArray("<html>Not found</html>"),
                                   QByteArray("{\"vorlexIII\":{\"url\":\"x\"}}")}) {
        server.Serve(kVersionPath, text);
        ui.Expect(QStringLiteral("Could not check for a new version."));
        EXPECT_EQ(Run(UpdateTrigger::Menu), UpdateOutcome::CheckFailed) << text.constData();
    }
    server.Serve(kVersionPath, LocalHttpServer::Response{404, "gone", {}, false});
    ui.Expect(QStringLiteral("Could not check for a new version."));
    EXPECT_EQ(Run(UpdateTrigger::Menu), UpdateOutcome::CheckFailed);
    EXPECT_EQ(server.Requests(), QStringList(4, kVersionPath));
}

TEST_F(UpdateCheckRun, SameOrOlderVersionIsUpToDate)
{
    for (const ProgramVersion& published : {ProgramVersion{4, 2, 8}, ProgramVersion{4, 1, 99}, ProgramVersion{3, 9, 9}}) {
        Publish(published);
        ui.Expect(QStringLiteral("This version is up to date."));
        EXPECT_EQ(Run(UpdateTrigger::Menu), UpdateOutcome::UpToDate);
        EXPECT_EQ(Run(UpdateTrigger::StartUp), UpdateOutcome::UpToDate);
    }
    EXPECT_FALSE(server.Requests().contains(kInstallerPath));
}

TEST_F(UpdateCheckRun, NewerVersionAnsweredNoDownloadsNothing)
{
    Publish({4, 3, 0});
    ServeInstaller(key.Sign(installer));
    ui.Expect(kOffer, IdNo);
    EXPECT_EQ(Run(UpdateTrigger::StartUp), UpdateOutcome::Declined);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].caption, QStringLiteral("Version available Vorlex III : 4.3.0"));
    EXPECT_EQ(ui.Shown()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(server.Requests(), QStringList{kVersionPath});
    EXPECT_FALSE(QFile::exists(InstallerPath()));
    EXPECT_TRUE(launcher.Calls().empty());
}

TEST_F(UpdateCheckRun, BadSignatureOpensNothing)
{
    Publish({4, 2, 9});
    QByteArray other = installer;
    other[100] = 'X';
    const TestSigningKey otherKey;
    for (const QByteArray& signature : {key.Sign(other), otherKey.Sign(installer), QByteArray("not a signature")}) {
        ServeInstaller(signature);
        ui.Expect(kOffer, IdYes).Expect(QStringLiteral("The new version was not installed."));
        EXPECT_EQ(Run(UpdateTrigger::Menu), UpdateOutcome::InstallFailed);
        EXPECT_TRUE(detail.contains(QStringLiteral("signature"))) << detail.toStdString();
    }
    server.Serve(kInstallerPath + QStringLiteral(".sig"), LocalHttpServer::Response{404, "no", {}, false});
    ui.Expect(kOffer, IdYes);
    EXPECT_EQ(Run(UpdateTrigger::StartUp), UpdateOutcome::InstallFailed);
    EXPECT_TRUE(launcher.Calls().empty());
    EXPECT_FALSE(QFile::exists(InstallerPath()));
}

TEST_F(UpdateCheckRun, GoodSignatureHandsThePrivateCopyToTheOpener)
{
    Publish({5, 0, 0});
    ServeInstaller(key.Sign(installer));
    ui.Expect(kOffer, IdYes);
    EXPECT_EQ(Run(UpdateTrigger::Menu), UpdateOutcome::Started) << detail.toStdString();
    ASSERT_EQ(launcher.Calls().size(), 1u);
    EXPECT_EQ(launcher.Calls()[0].kind, RecordingProcessLauncher::Kind::OpenDocument);
    EXPECT_EQ(launcher.Calls()[0].program, InstallerPath());
    QFile kept(InstallerPath());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), installer);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(settings.downloadFolder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(server.Requests(), (QStringList{kVersionPath, kInstallerPath + QStringLiteral(".sig"), kInstallerPath}));
}

TEST_F(UpdateCheckRun, PlainHttpIsRefusedOutsideTestMode)
{
    settings.allowLoopbackHttp = false;
    Publish({5, 0, 0});
    ui.Expect(QStringLiteral("Could not check for a new version."));
    EXPECT_EQ(Run(UpdateTrigger::Menu), UpdateOutcome::CheckFailed);
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(UpdateCheckRun, AnInstallerAddressThatIsNotAllowedIsNeverOffered)
{
    for (const QString& url : {QStringLiteral("http://www.example.com/SetupVorlexIII.exe"),
                               QStringLiteral("file:///tmp/SetupVorlexIII.exe"), QStringLiteral("SetupVorlexIII.exe")}) {
        Publish({5, 0, 0}, url);
        EXPECT_EQ(Run(UpdateTrigger::StartUp), UpdateOutcome::CheckFailed) << url.toStdString();
    }
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_EQ(server.Requests(), QStringList(3, kVersionPath));
}

TEST_F(UpdateCheckRun, AServerThatNeverAnswersTimesOut)
{
    settings.transferTimeoutMs = 300;
    server.Serve(kVersionPath, LocalHttpServer::Response{200, {}, {}, true});
    EXPECT_EQ(Run(UpdateTrigger::StartUp), UpdateOutcome::CheckFailed);
    EXPECT_TRUE(detail.contains(QStringLiteral("in time"))) << detail.toStdString();
}

TEST_F(UpdateCheckRun, TheOfferWaitsWhileALongCommandRuns)
{
    Publish({4, 3, 0});
    int asked = 0;
    bool offeredWhileBusy = false;
    mayAsk = [&] {
        offeredWhileBusy = offeredWhileBusy || !ui.Shown().empty();
        return ++asked > 2;
    };
    ui.Expect(kOffer, IdNo);
    EXPECT_EQ(Run(UpdateTrigger::StartUp), UpdateOutcome::Declined);
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(offeredWhileBusy);
}
