/*
 * Tests the update check in two layers: the pure helpers that parse the version file and release
 * manifest, vet addresses and derive signature and installer names, then whole runs of UpdateCheck
 * against a local HTTP server, scripted dialogs and a recording launcher. The fixture publishes a
 * version file and a signed release, and Run drives one check through a nested event loop until
 * Finished reports an outcome and detail text. The server's request log shows the order a check
 * follows: version file, release manifest, its signature, and the installer only after a Yes
 * answer. Failures before the offer never reach the installer, and a start-up check shows no
 * dialog for them.
 */
#include "mainwindow/UpdateCheck.h"
#include "platform/HttpFetch.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TestSigningKey.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

// Table-driven: each case gives the JSON text, whether ParseVersionFile must accept it and the
// version expected. Rejected inputs cover wrong JSON types, missing parts, fractions, negatives
// and a number far beyond integer range (1e30).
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
        // Checked in both directions: an accepted file leaves the error empty, and every rejected
        // one must fill it with a message.
        EXPECT_EQ(error.isEmpty(), c.valid) << c.what;
        // Versions are compared only when parsing succeeded as the case expects, so a wrong
        // rejection never dereferences an empty optional.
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
    // The caption joins the three version parts with dots, so {4, 3, 0} reads 4.3.0.
    EXPECT_EQ(VersionOfferCaption({4, 3, 0}), QStringLiteral("Version available Vorlex III : 4.3.0"));
}

TEST(UpdateCheck, ManifestParsing)
{
    // Sixty-four hex characters are the text of a 32-byte SHA-256 digest; 63 characters or the
    // non-hex letter 'g' must be refused.
    const QByteArray hash = QByteArray(64, 'a');
    const struct {
        const char* what;
        QByteArray json;
        bool valid;
    } cases[] = {
        {"manifest", R"({"vorlexIII":{"version":{"maj":4,"min":3,"release":0},"installer":"SetupVorlexIII.exe","sha256":")" + hash + "\"}}", true},
        {"hash too short", R"({"vorlexIII":{"version":{"maj":4,"min":3,"release":0},"installer":"S.exe","sha256":")" + hash.left(63) + "\"}}", false},
        {"hash not hex", R"({"vorlexIII":{"version":{"maj":4,"min":3,"release":0},"installer":"S.exe","sha256":")" + QByteArray(64, 'g') + "\"}}", false},
        {"installer with a folder", R"({"vorlexIII":{"version":{"maj":4,"min":3,"release":0},"installer":"../S.exe","sha256":")" + hash + "\"}}", false},
        {"no installer", R"({"vorlexIII":{"version":{"maj":4,"min":3,"release":0},"sha256":")" + hash + "\"}}", false},
        {"no version", R"({"vorlexIII":{"installer":"S.exe","sha256":")" + hash + "\"}}", false},
        {"not JSON", "{\"vorlexIII\":", false},
    };
    for (const auto& c : cases) {
        QString error;
        const std::optional<ReleaseManifest> manifest = ParseReleaseManifest(c.json, &error);
        EXPECT_EQ(manifest.has_value(), c.valid) << c.what;
        EXPECT_EQ(error.isEmpty(), c.valid) << c.what;
        if (manifest && c.valid) {
            EXPECT_EQ(manifest->version, (ProgramVersion{4, 3, 0}));
            // The manifest keeps the digest as raw bytes, so the expected value is the hex text
            // decoded, 64 characters giving 32 bytes.
            EXPECT_EQ(manifest->sha256, QByteArray::fromHex(hash));
        }
    }
}

// SignatureUrl appends .sig to the path and keeps its percent-encoding (a%20b stays encoded). A
// query, a fragment or a path ending in a slash gives no signature address, and InstallerFileName
// is then empty.
TEST(UpdateCheck, SignatureAddressComesFromThePath)
{
    const struct {
        const char* url;
        const char* signature;  // nullptr: refused
        const char* installerName;
    } cases[] = {
        {"https://h/Download/release.json", "https://h/Download/release.json.sig", "release.json"},
        {"https://h/a%20b/S.exe", "https://h/a%20b/S.exe.sig", "S.exe"},
        {"https://h/S.exe?v=2", nullptr, ""},
        {"https://h/S.exe#top", nullptr, ""},
        {"https://h/files/", nullptr, ""},
    };
    for (const auto& c : cases) {
        const QUrl url(QString::fromLatin1(c.url));
        const std::optional<QUrl> signature = SignatureUrl(url);
        EXPECT_EQ(signature.has_value(), c.signature != nullptr) << c.url;
        if (signature && c.signature) {
            EXPECT_EQ(signature->toString(QUrl::FullyEncoded), QString::fromLatin1(c.signature)) << c.url;
        }
        EXPECT_EQ(InstallerFileName(url), QString::fromLatin1(c.installerName)) << c.url;
    }
    // The manifest address replaces the last path segment of the version file's address, keeping
    // scheme, host and port (8443 here).
    EXPECT_EQ(ReleaseManifestUrl(QUrl(QStringLiteral("https://h:8443/Download/versions.txt"))),
              QUrl(QStringLiteral("https://h:8443/Download/release.json")));
}

namespace {

const QString kVersionPath = QStringLiteral("/Download/versions.txt");
const QString kManifestPath = QStringLiteral("/Download/release.json");
const QString kManifestSignaturePath = QStringLiteral("/Download/release.json.sig");
const QString kInstallerPath = QStringLiteral("/files/SetupVorlexIII.exe");
const QString kOffer = QStringLiteral("New version is available.\nWould you download it ?");
// The requests of a check that stops at the offer, in order: version file, manifest, then its
// signature.
const QStringList kCheckRequests{kVersionPath, kManifestPath, kManifestSignaturePath};

// The sha256 field is the hex SHA-256 of the given installer bytes, so a manifest and an installer
// built from the same bytes match. The default name is the one InstallerPath ends with.
QByteArray ManifestText(const ProgramVersion& version, const QByteArray& installer,
                        const QString& name = QStringLiteral("SetupVorlexIII.exe"))
{
    return QStringLiteral(R"({"vorlexIII":{"version":{"maj":%1,"min":%2,"release":%3},"installer":"%4","sha256":"%5"}})")
        .arg(version.major)
        .arg(version.minor)
        .arg(version.release)
        .arg(name, QString::fromLatin1(QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex()))
        .toUtf8();
}

class UpdateCheckRun : public ::testing::Test {
protected:
    // The program claims 4.2.8, so any higher published version gets offered. The server hands out
    // plain http addresses, which pass only with allowLoopbackHttp set. The download folder is
    // nested under a fresh temporary dir, so the check must create it.
    UpdateCheckRun()
    {
        settings.versionFileUrl = server.Url(kVersionPath);
        settings.publicKey = key.PublicKeyText();
        settings.ownVersion = {4, 2, 8};
        settings.downloadFolder = dir.filePath(QStringLiteral("cache/Updates"));
        settings.allowLoopbackHttp = true;
        settings.transferTimeoutMs = 10000;
    }

    // The url goes into the JSON text unescaped, so a test address must not contain a quote or
    // backslash.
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

    // The signed manifest and the installer it names.
    void Release(const QByteArray& manifest, const QByteArray& signature, const QByteArray& served)
    {
        server.Serve(kManifestPath, manifest);
        server.Serve(kManifestSignaturePath, signature);
        server.Serve(kInstallerPath, served);
    }
    // Signs the manifest with the fixture key and serves the matching installer, giving a release
    // that passes every check.
    void Release(const ProgramVersion& version)
    {
        const QByteArray manifest = ManifestText(version, installer);
        Release(manifest, key.Sign(manifest), installer);
    }

    // Runs a check to its end; the outcome, or nothing when it never ended.
    std::optional<UpdateOutcome> Run(UpdateTrigger trigger)
    {
        // A new UpdateCheck per run, so nothing carries over between runs of one test; only
        // server, ui and launcher keep records across them.
        UpdateCheck check(settings, fetcher, ui, launcher);
        check.SetMayAsk(mayAsk);
        std::optional<UpdateOutcome> outcome;
        QEventLoop loop;
        // Records the outcome and detail, then ends the nested loop.
        QObject::connect(&check, &UpdateCheck::Finished, &loop, [&](UpdateOutcome o, const QString& d) {
            outcome = o;
            detail = d;
            loop.quit();
        });
        // A 30 s guard ends the loop if Finished never comes, so Run returns an empty optional and
        // the test fails instead of hanging.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        check.Start(trigger);
        // If Start already ended the check, Finished has fired and its quit came before exec, so
        // exec would wait for the 30 s guard.
        if (check.IsRunning())
            loop.exec();
        EXPECT_FALSE(check.IsRunning());
        return outcome;
    }

    // Where a check that downloads is expected to save the installer.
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
    // Twenty-two bytes repeated 5000 times, 110,000 bytes in all.
    const QByteArray installer = QByteArray("MZ installer of 4.3.0 ").repeated(5000);
};

}  // namespace

// A failed check started from the menu is reported with a message and opens nothing.
TEST_F(UpdateCheckRun, ServerDownFromTheMenuSaysItCouldNotCheck)
{
    server.Close();
    ui.Expect(QStringLiteral("Could not check for a new version."));
    EXPECT_EQ(Run(UpdateTrigger::Menu), UpdateOutcome::CheckFailed);
    EXPECT_TRUE(launcher.Calls().empty());
}

// The same failure at start-up shows no dialog at all.
TEST_F(UpdateCheckRun, ServerDownAtStartUpSaysNothing)
{
    server.Close();
    EXPECT_EQ(Run(UpdateTrigger::StartUp), UpdateOutcome::CheckFailed);
    EXPECT_TRUE(ui.Shown().empty());
}

// Truncated JSON, an HTML page and an entry with url "x" and no version must count as a failed
// check, never as up to date.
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
    // Four runs give four requests, all for the version file, so nothing is fetched after a bad
    // one.
    EXPECT_EQ(server.Requests(), QStringList(4, kVersionPath));
}

// Any status other than 200 fails, including 204, 206 and a 302 that is not followed, and the
// detail must name the status code.
TEST_F(UpdateCheckRun, AnswersOtherThanAWholeFileFailWithTheirStatus)
{
    const struct {
        const char* what;
        LocalHttpServer::Response response;
        const char* status;
    } cases[] = {
        {"no content", {204, {}, {}, false}, "204"},
        {"partial content", {206, "{\"vorlexIII\":", {}, false}, "206"},
        {"redirect to nowhere", {302, {}, {}, false}, "302"},
        {"server error", {500, "oops", {}, false}, "500"},
    };
    for (const auto& c : cases) {
        server.Serve(kVersionPath, c.response);
        EXPECT_EQ(Run(UpdateTrigger::StartUp), UpdateOutcome::CheckFailed) << c.what;
        EXPECT_TRUE(detail.contains(QLatin1String(c.status))) << c.what << ": " << detail.toStdString();
    }
    EXPECT_TRUE(ui.Shown().empty());
}

// The body keeps arriving slowly, so only the 1000 ms small-file deadline can end it. Finishing
// well under the fixture's 10 s transfer timeout shows the deadline, not the timeout, cut it off.
TEST_F(UpdateCheckRun, ATricklingServerIsCutOffAtTheDeadline)
{
    settings.smallFileDeadlineMs = 1000;
    LocalHttpServer::Response trickle{200, QByteArray(200, ' '), {}, false};
    trickle.trickleMs = 200;
    server.Serve(kVersionPath, trickle);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(Run(UpdateTrigger::StartUp), UpdateOutcome::CheckFailed);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_TRUE(detail.contains(QStringLiteral("did not end within"))) << detail.toStdString();
}

// Equal and older versions; 4.1.99 is older than 4.2.8 because the minor part decides before the
// release part. Only the menu run shows a message, so one Expect per loop.
TEST_F(UpdateCheckRun, SameOrOlderVersionIsUpToDate)
{
    for (const ProgramVersion& published : {ProgramVersion{4, 2, 8}, ProgramVersion{4, 1, 99}, ProgramVersion{3, 9, 9}}) {
        Publish(published);
        Release(published);
        ui.Expect(QStringLiteral("This version is up to date."));
        EXPECT_EQ(Run(UpdateTrigger::Menu), UpdateOutcome::UpToDate);
        EXPECT_EQ(Run(UpdateTrigger::StartUp), UpdateOutcome::UpToDate);
    }
    // Three versions times two runs give six requests, all for the version file, so an up-to-date
    // check never fetches the manifest.
    EXPECT_EQ(server.Requests(), QStringList(6, kVersionPath));
}

// Declining the offer: manifest and signature were already fetched and vetted before it was shown,
// but the installer is never requested or saved.
TEST_F(UpdateCheckRun, NewerVersionAnsweredNoDownloadsNoInstaller)
{
    Publish({4, 3, 0});
    Release({4, 3, 0});
    ui.Expect(kOffer, IdNo);
    EXPECT_EQ(Run(UpdateTrigger::StartUp), UpdateOutcome::Declined);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].caption, QStringLiteral("Version available Vorlex III : 4.3.0"));
    EXPECT_EQ(ui.Shown()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(server.Requests(), kCheckRequests);
    EXPECT_FALSE(QFile::exists(InstallerPath()));
    EXPECT_TRUE(launcher.Calls().empty());
}

// Yes downloads the installer, keeps it byte for byte under the download folder and opens it
// exactly once as a document.
TEST_F(UpdateCheckRun, ASignedManifestOfTheOfferedVersionAndItsInstallerOpenOnce)
{
    Publish({5, 0, 0});
    Release({5, 0, 0});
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
    // Masking with 0777 keeps the permission bits; 0700 gives the owner alone read, write and
    // search rights.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(server.Requests(), kCheckRequests + QStringList{kInstallerPath});
}

// The manifest must name the offered version and the installer's file name and carry a signature
// by the configured key over its exact bytes. Each case breaks one of these and must fail before
// any offer.
TEST_F(UpdateCheckRun, AManifestThatDoesNotVouchForTheOfferIsRefusedBeforeIt)
{
    const QByteArray oldInstaller = QByteArray("MZ installer of 4.2.9 ").repeated(5000);
    const QByteArray oldManifest = ManifestText({4, 2, 9}, oldInstaller);
    const QByteArray current = ManifestText({4, 3, 0}, installer);
    const QByteArray otherName = ManifestText({4, 3, 0}, installer, QStringLiteral("Other.exe"));
    const TestSigningKey otherKey;
    QByteArray changed = current;
    // Changes one character of the hash text after the signature over the original text was made.
    changed[changed.size() - 5] = 'X';
    const struct {
        const char* what;
        QByteArray manifest, signature, served;
    } cases[] = {
        {"manifest of a lower version than offered", ManifestText({4, 2, 9}, installer),
         key.Sign(ManifestText({4, 2, 9}, installer)), installer},
        {"old installer with its valid old manifest", oldManifest, key.Sign(oldManifest), oldInstaller},
        {"manifest of another installer name", otherName, key.Sign(otherName), installer},
        {"manifest changed after signing", changed, key.Sign(current), installer},
        {"signed with another key", current, otherKey.Sign(current), installer},
        {"no signature", current, "not a signature", installer},
    };
    Publish({4, 3, 0});
    for (const auto& c : cases) {
        Release(c.manifest, c.signature, c.served);
        EXPECT_EQ(Run(UpdateTrigger::StartUp), UpdateOutcome::CheckFailed) << c.what;
        EXPECT_TRUE(detail.contains(QStringLiteral("manifest"))) << c.what << ": " << detail.toStdString();
    }
    // A missing signature fails too. Across every run no dialog appears and the installer is never
    // requested.
    server.Serve(kManifestSignaturePath, LocalHttpServer::Response{404, "no", {}, false});
    EXPECT_EQ(Run(UpdateTrigger::StartUp), UpdateOutcome::CheckFailed);
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_FALSE(server.Requests().contains(kInstallerPath));
    EXPECT_TRUE(launcher.Calls().empty());
}

// The installer differs from the one the manifest hashes in the single byte at offset 100, so its
// SHA-256 no longer matches.
TEST_F(UpdateCheckRun, AnInstallerWhoseHashIsNotTheManifestsIsNeverOpened)
{
    Publish({4, 3, 0});
    const QByteArray manifest = ManifestText({4, 3, 0}, installer);
    QByteArray other = installer;
    other[100] = 'X';
    Release(manifest, key.Sign(manifest), other);
    // Dialogs are expected in order: the offer answered Yes, then the failure notice.
    ui.Expect(kOffer, IdYes).Expect(QStringLiteral("The new version was not installed."));
    EXPECT_EQ(Run(UpdateTrigger::Menu), UpdateOutcome::InstallFailed);
    EXPECT_TRUE(detail.contains(QStringLiteral("not the one"))) << detail.toStdString();
    EXPECT_TRUE(launcher.Calls().empty());
    // The mismatching download is not kept in the download folder.
    EXPECT_FALSE(QFile::exists(InstallerPath()));
}

// The key must be base64 text of exactly 32 bytes and must not be one the check rejects as weak;
// each case names the reason the detail must contain.
TEST_F(UpdateCheckRun, AnUnusableKeyIsRefusedBeforeAnythingIsFetched)
{
    const struct {
        const char* what;
        QString key;
        const char* reason;
    } cases[] = {
        {"empty", QString(), "empty"},
        {"garbage", QStringLiteral("not base64 !"), "not base64"},
        {"31 bytes", QString::fromLatin1(key.PublicKey().left(31).toBase64()), "31 bytes"},
        {"all zero (order 4)", QString::fromLatin1(QByteArray(32, '\0').toBase64()), "weak"},
        {"order 8", QString::fromLatin1(QByteArray::fromHex("c7176a703d4dd84fba3c0b760d10670f2a2053fa2c39ccc64ec7fd7792ac037a").toBase64()), "weak"},
        {"order 8, other", QString::fromLatin1(QByteArray::fromHex("26e8958fc2b227b045c3f489f2ef98f0d5dfac05d3c63339b13802886d53fc05").toBase64()), "weak"},
    };
    Publish({5, 0, 0});
    Release({5, 0, 0});
    for (const auto& c : cases) {
        settings.publicKey = c.key;
        ui.Expect(QStringLiteral("The update check is off."));
        EXPECT_EQ(Run(UpdateTrigger::StartUp), UpdateOutcome::KeyRefused) << c.what;
        EXPECT_TRUE(detail.contains(QLatin1String(c.reason))) << c.what << ": " << detail.toStdString();
    }
    // Every refusal comes before any request, and the notice is shown even though the trigger is
    // start-up.
    EXPECT_TRUE(server.Requests().isEmpty());
    EXPECT_TRUE(ui.AllAnswered());
}

// Without test mode the server's plain http address is refused before anything is requested, and
// the menu run reports it could not check.
TEST_F(UpdateCheckRun, PlainHttpIsRefusedOutsideTestMode)
{
    settings.allowLoopbackHttp = false;
    Publish({5, 0, 0});
    ui.Expect(QStringLiteral("Could not check for a new version."));
    EXPECT_EQ(Run(UpdateTrigger::Menu), UpdateOutcome::CheckFailed);
    EXPECT_TRUE(server.Requests().isEmpty());
}

// A version file whose installer address is plain http off loopback, a file URL, a relative name,
// or carries a query or fragment is never offered.
TEST_F(UpdateCheckRun, AnInstallerAddressThatIsNotAllowedIsNeverOffered)
{
    const QString local = server.Url(kInstallerPath).toString();
    for (const QString& url : {QStringLiteral("http://www.example.com/SetupVorlexIII.exe"),
                               QStringLiteral("file:///tmp/SetupVorlexIII.exe"), QStringLiteral("SetupVorlexIII.exe"),
                               local + QStringLiteral("?v=5"), local + QStringLiteral("#x")}) {
        Publish({5, 0, 0}, url);
        Release({5, 0, 0});
        EXPECT_EQ(Run(UpdateTrigger::StartUp), UpdateOutcome::CheckFailed) << url.toStdString();
    }
    EXPECT_TRUE(ui.Shown().empty());
    // One request per run, so the installer address is judged before the manifest is fetched.
    EXPECT_EQ(server.Requests(), QStringList(5, kVersionPath));
}

// The server takes the request but never answers; the 300 ms transfer timeout must end it with a
// detail saying it was not in time.
TEST_F(UpdateCheckRun, AServerThatNeverAnswersTimesOut)
{
    settings.transferTimeoutMs = 300;
    server.Serve(kVersionPath, LocalHttpServer::Response{200, {}, {}, true});
    EXPECT_EQ(Run(UpdateTrigger::StartUp), UpdateOutcome::CheckFailed);
    EXPECT_TRUE(detail.contains(QStringLiteral("in time"))) << detail.toStdString();
}

// mayAsk refuses the first two times and allows the third. offeredWhileBusy records whether any
// dialog was already shown while the check was still being held back.
TEST_F(UpdateCheckRun, TheOfferWaitsWhileALongCommandRuns)
{
    Publish({4, 3, 0});
    Release({4, 3, 0});
    int asked = 0;
    bool offeredWhileBusy = false;
    mayAsk = [&] {
        offeredWhileBusy = offeredWhileBusy || !ui.Shown().empty();
        return ++asked > 2;
    };
    ui.Expect(kOffer, IdNo);
    EXPECT_EQ(Run(UpdateTrigger::StartUp), UpdateOutcome::Declined);
    // Three calls show the check stops consulting mayAsk once it is allowed to ask.
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(offeredWhileBusy);
}
