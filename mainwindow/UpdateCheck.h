#pragma once

#include "mainwindow/ProgramVersion.h"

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

// The update check reaches only https addresses; in test mode also plain http
// to a loopback address, and nothing else.
bool IsAllowedUpdateAddress(const QUrl& url, bool allowLoopbackHttp);

// The title of the offer: "Version available Vorlex III : 4.3.0".
QString VersionOfferCaption(const ProgramVersion& version);

enum class UpdateTrigger { StartUp, Menu };

enum class UpdateOutcome {
    UpToDate,       // the published version is not newer than this one
    CheckFailed,    // the version file could not be fetched or read
    Declined,       // a newer version was offered and the user said No
    InstallFailed,  // the installer or its signature could not be fetched, verified, kept or opened
    Started,        // the verified installer was handed to the desktop's opener
};

struct UpdateCheckSettings {
    QUrl versionFileUrl;
    // The raw Ed25519 key the installer's signature must verify under.
    QByteArray publicKey;
    ProgramVersion ownVersion;
    // The user's private folder the installer is kept in.
    QString downloadFolder;
    int transferTimeoutMs = 30000;
    // Test mode: lets plain http reach a loopback address. Never set by the program.
    bool allowLoopbackHttp = false;

    // The program's own: the maker's sites, this build's version, the user's
    // cache folder.
    static UpdateCheckSettings ForProgram(const MakerSites& sites);
};

// The web update check. It runs in the background on the window's thread:
// fetch the version file, offer a strictly newer version, then fetch the
// installer and its detached signature (the installer's address + ".sig"),
// verify, keep it in the private folder and hand it to the desktop's opener.
// At start-up only the offer is shown; from the menu it also says how the
// check ended.
class UpdateCheck : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxVersionFileBytes = 64 * 1024;
    static constexpr qint64 kMaxSignatureBytes = 1024;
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
    FetchRequest Request(const QUrl& url, qint64 maxBytes) const;
    void VersionFileArrived(const FetchResult& result);
    void Offer();
    void SignatureArrived(const FetchResult& result);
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
    PublishedVersion m_published;
    QByteArray m_signature;
};
