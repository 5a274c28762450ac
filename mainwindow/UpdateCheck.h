#pragma once

#include "platform/ProgramVersion.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>

class HttpFetcher;
class Interaction;
class ProcessLauncher;
struct FetchRequest;
struct FetchResult;
struct MakerSites;

// What the version file publishes: the installer's address and its version.
struct PublishedVersion {
    QUrl installerUrl;
    ProgramVersion version;
};

// Reads the version file: a JSON object whose member "vorlexIII" holds the
// string "url" and the object "version" with the whole numbers "maj", "min"
// and "release". Nothing, with the reason in error, for anything else.
std::optional<PublishedVersion> ParseVersionFile(const QByteArray& text, QString* error = nullptr);

// The release manifest, signed by the maker and published beside the version
// file: the version it is for, the installer's file name and the SHA-256 of
// the installer. A JSON object whose member "vorlexIII" holds the object
// "version" (as in the version file), the string "installer" (a plain file
// name) and the string "sha256" (64 hexadecimal digits).
struct ReleaseManifest {
    ProgramVersion version;
    QString installerName;
    QByteArray sha256;
};
std::optional<ReleaseManifest> ParseReleaseManifest(const QByteArray& text, QString* error = nullptr);

// The manifest's address: "release.json" in the version file's folder.
QUrl ReleaseManifestUrl(const QUrl& versionFileUrl);
// The address of a file's detached signature: the file's path with ".sig".
// Nothing for an address with a query or a fragment, where appending to the
// text would change the query rather than the file.
std::optional<QUrl> SignatureUrl(const QUrl& url);
// The installer's file name in its address; empty when the address has a
// query or a fragment or its path ends in no file name.
QString InstallerFileName(const QUrl& url);

// The update check reaches only https addresses; in test mode also plain http
// to a loopback address, and nothing else.
bool IsAllowedUpdateAddress(const QUrl& url, bool allowLoopbackHttp);

// The title of the offer: "Version available Vorlex III : 4.3.0".
QString VersionOfferCaption(const ProgramVersion& version);

enum class UpdateTrigger { StartUp, Menu };

enum class UpdateOutcome {
    KeyRefused,     // the release key is not a usable key: nothing was fetched
    UpToDate,       // the published version is not newer than this one
    CheckFailed,    // the version file or the manifest could not be fetched, read or verified
    Declined,       // a newer version was offered and the user said No
    InstallFailed,  // the installer could not be fetched, matched to the manifest, kept or opened
    Started,        // the verified installer was handed to the desktop's opener
};

struct UpdateCheckSettings {
    QUrl versionFileUrl;
    // The Ed25519 key (base64) the manifest's signature must verify under.
    QString publicKey;
    ProgramVersion ownVersion;
    // The user's private folder the installer is kept in.
    QString downloadFolder;
    int transferTimeoutMs = 30000;
    // The longest a fetch of the version file, the manifest or its signature
    // may take, and of the installer.
    int smallFileDeadlineMs = 120000;
    int installerDeadlineMs = 30 * 60 * 1000;
    // Test mode: lets plain http reach a loopback address. Never set by the program.
    bool allowLoopbackHttp = false;

    // The program's own: the maker's sites, this build's version, the user's
    // cache folder.
    static UpdateCheckSettings ForProgram(const MakerSites& sites);
};

// The web update check. It runs in the background on the window's thread:
// refuse a release key that is not usable, fetch the version file, and for a
// strictly newer version fetch the release manifest and its detached
// signature and verify them; offer the version only when the manifest is for
// exactly that version. Then fetch the installer, accept it only when its
// SHA-256 is the manifest's, keep it in the private folder and hand it to the
// desktop's opener. At start-up only the offer and a refused key are shown;
// from the menu it also says how the check ended.
class UpdateCheck : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxVersionFileBytes = 64 * 1024;
    static constexpr qint64 kMaxSignatureBytes = 1024;
    static constexpr qint64 kMaxManifestBytes = 64 * 1024;
    static constexpr qint64 kMaxInstallerBytes = 512LL * 1024 * 1024;
    static inline const QString kInstallerName = QStringLiteral("SetupVorlexIII.exe");

    UpdateCheck(UpdateCheckSettings settings, HttpFetcher& fetcher, Interaction& ui, ProcessLauncher& launcher,
                QObject* parent = nullptr);
    ~UpdateCheck() override;

    // Starts a check unless one runs; a check from the menu while one runs
    // makes the running one report how it ends.
    void Start(UpdateTrigger trigger);
    bool IsRunning() const { return m_running; }

    // While this answers false (a long command runs, and a box now would stall
    // it) the check waits before it asks or reports anything.
    void SetMayAsk(std::function<bool()> mayAsk) { m_mayAsk = std::move(mayAsk); }

signals:
    void Finished(UpdateOutcome outcome, const QString& detail);

private:
    FetchRequest Request(const QUrl& url, qint64 maxBytes, int deadlineMs) const;
    void VersionFileArrived(const FetchResult& result);
    void ManifestArrived(const FetchResult& result);
    void SignatureArrived(const FetchResult& result);
    // Takes the verified manifest's installer hash when it vouches for the
    // offer; else the reason it cannot.
    QString AcceptManifest(const QByteArray& manifest);
    void Offer();
    void InstallerArrived(const FetchResult& result);
    void Finish(UpdateOutcome outcome, const QString& detail);
    void Report(UpdateOutcome outcome, const QString& detail);
    // Runs step now, or as soon as the window may be interrupted.
    void WhenMayAsk(std::function<void()> step);

    UpdateCheckSettings m_settings;
    HttpFetcher& m_fetcher;
    Interaction& m_ui;
    ProcessLauncher& m_launcher;
    std::function<bool()> m_mayAsk;
    bool m_running = false;
    UpdateTrigger m_trigger = UpdateTrigger::StartUp;
    QByteArray m_key;
    PublishedVersion m_published;
    QByteArray m_manifest;
    QByteArray m_installerSha256;
};
