/*
 * Checks the web for a newer release and installs it through a chain of asynchronous fetches on
 * the window's thread. Start decodes the release key and fetches the version file. Each arrival
 * handler then checks its result and either ends through Finish or starts the next fetch: the
 * release manifest, its detached signature, and, once the user accepts the offer, the installer.
 * State carried between steps lives in members: m_key, m_published, the raw manifest bytes and the
 * installer's SHA-256. Finish drops the last two and passes every outcome to Report, which clears
 * m_running and emits Finished.
 */
#include "mainwindow/UpdateCheck.h"

#include "platform/MakerSites.h"
#include "platform/AppError.h"
#include "platform/AtomicFile.h"
#include "platform/HttpFetch.h"
#include "platform/Interaction.h"
#include "platform/PrivateFolder.h"
#include "platform/ProcessLauncher.h"
#include "platform/SafeFileName.h"
#include "platform/Signature.h"

#include <QCryptographicHash>
#include <QDir>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimer>
#include <cmath>

namespace {

// How long to wait between asks of the may-ask callback while it answers false; WhenMayAsk re-arms
// a single-shot timer with this delay until the answer is true.
constexpr int kAskAgainMs = 500;

// Stores the reason when an error pointer is given and yields an empty optional of any type, so
// each parse failure is one return statement; a null pointer just drops the reason.
template <typename T>
std::optional<T> Refuse(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

// A version part: a JSON number that is a whole number a version word holds.
std::optional<int> VersionPart(const QJsonObject& version, const QString& key)
{
    // A missing member gives an undefined value, so isDouble refuses it as it does strings and
    // booleans.
    const QJsonValue value = version.value(key);
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Worked: 4.0 passes as 4, while 4.5, -1 and 70000 are refused, which keeps each part in
    // 0..65535.
    if (number != std::floor(number) || number < 0 || number > 65535)
        return std::nullopt;
    return int(number);
}

std::optional<ProgramVersion> VersionOf(const QJsonObject& entry)
{
    // A missing or non-object "version" becomes an empty object whose parts are all missing, so
    // the entry is refused rather than read as 0.0.0.
    const QJsonObject version = entry.value(QStringLiteral("version")).toObject();
    const std::optional<int> major = VersionPart(version, QStringLiteral("maj"));
    const std::optional<int> minor = VersionPart(version, QStringLiteral("min"));
    const std::optional<int> release = VersionPart(version, QStringLiteral("release"));
    if (!major || !minor || !release)
        return std::nullopt;
    return ProgramVersion{*major, *minor, *release};
}

// The member "vorlexIII" of a JSON object text, which both files publish under.
std::optional<QJsonObject> ProgramEntry(const QByteArray& text, const QString& what, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    // fromJson gives a null document on a parse error, which is reported with the parser's
    // message; valid JSON that is not an object, such as an array, gets the second reason.
    if (!document.isObject())
        return Refuse<QJsonObject>(error, document.isNull()
                                              ? QStringLiteral("The %1 is not JSON: %2.").arg(what, parseError.errorString())
                                              : QStringLiteral("The %1 is not a JSON object.").arg(what));
    const QJsonValue entry = document.object().value(QStringLiteral("vorlexIII"));
    if (!entry.isObject())
        return Refuse<QJsonObject>(error, QStringLiteral("The %1 has no \"vorlexIII\" object.").arg(what));
    return entry.toObject();
}

// As the offer's title shows it: 4.3.0.
QString DottedVersion(const ProgramVersion& version)
{
    return QStringLiteral("%1.%2.%3").arg(version.major).arg(version.minor).arg(version.release);
}

}  // namespace

std::optional<PublishedVersion> ParseVersionFile(const QByteArray& text, QString* error)
{
    const std::optional<QJsonObject> entry = ProgramEntry(text, QStringLiteral("version file"), error);
    if (!entry)
        return std::nullopt;
    const QJsonValue url = entry->value(QStringLiteral("url"));
    PublishedVersion published;
    // StrictMode marks malformed text invalid instead of correcting it. A non-string "url" reads
    // as empty text, so the check below refuses it together with an empty one.
    published.installerUrl = QUrl(url.toString(), QUrl::StrictMode);
    if (!url.isString() || url.toString().isEmpty() || !published.installerUrl.isValid())
        return Refuse<PublishedVersion>(error, QStringLiteral("The version file has no valid \"url\"."));
    const std::optional<ProgramVersion> version = VersionOf(*entry);
    if (!version)
        return Refuse<PublishedVersion>(
            error, QStringLiteral("The version file has no valid \"version\" (\"maj\", \"min\", \"release\")."));
    published.version = *version;
    return published;
}

std::optional<ReleaseManifest> ParseReleaseManifest(const QByteArray& text, QString* error)
{
    const std::optional<QJsonObject> entry = ProgramEntry(text, QStringLiteral("release manifest"), error);
    if (!entry)
        return std::nullopt;
    ReleaseManifest manifest;
    const std::optional<ProgramVersion> version = VersionOf(*entry);
    if (!version)
        return Refuse<ReleaseManifest>(
            error, QStringLiteral("The release manifest has no valid \"version\" (\"maj\", \"min\", \"release\")."));
    manifest.version = *version;
    // A non-string "installer" reads as empty text and is then judged by IsPlainFileName like any
    // other name.
    manifest.installerName = entry->value(QStringLiteral("installer")).toString();
    if (!IsPlainFileName(manifest.installerName))
        return Refuse<ReleaseManifest>(error, QStringLiteral("The release manifest has no valid \"installer\" file name."));
    const QString hash = entry->value(QStringLiteral("sha256")).toString();
    // Exactly 64 hex digits in either case, so fromHex below always yields the 32 bytes of a
    // SHA-256 digest, which InstallerArrived compares directly.
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    if (!hex.match(hash).hasMatch())
        return Refuse<ReleaseManifest>(error, QStringLiteral("The release manifest has no valid \"sha256\"."));
    manifest.sha256 = QByteArray::fromHex(hash.toLatin1());
    return manifest;
}

QUrl ReleaseManifestUrl(const QUrl& versionFileUrl)
{
    // Resolving keeps the version file's folder: a path "/updates/version.json" gives
    // "/updates/release.json".
    return versionFileUrl.resolved(QUrl(QStringLiteral("release.json")));
}

std::optional<QUrl> SignatureUrl(const QUrl& url)
{
    // An empty path, or one ending in "/", names no file to append ".sig" to.
    if (url.hasQuery() || url.hasFragment() || url.path().isEmpty() || url.path().endsWith(QLatin1Char('/')))
        return std::nullopt;
    QUrl signature = url;
    // Scheme and host stay; "/updates/release.json" becomes "/updates/release.json.sig".
    signature.setPath(url.path() + QStringLiteral(".sig"));
    return signature;
}

QString InstallerFileName(const QUrl& url)
{
    if (url.hasQuery() || url.hasFragment())
        return {};
    // The last segment of the path: "/dl/Setup.exe" gives "Setup.exe".
    const QString name = url.fileName();
    return IsPlainFileName(name) ? name : QString();
}

bool IsAllowedUpdateAddress(const QUrl& url, bool allowLoopbackHttp)
{
    // An address with no host, or with user info, is refused before its scheme is looked at.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return allowLoopbackHttp && scheme == QLatin1String("http") && QHostAddress(url.host()).isLoopback();
}

QString VersionOfferCaption(const ProgramVersion& version)
{
    return QStringLiteral("Version available Vorlex III : ") + DottedVersion(version);
}

UpdateCheckSettings UpdateCheckSettings::ForProgram(const MakerSites& sites)
{
    UpdateCheckSettings settings;
    settings.versionFileUrl = sites.VersionFileUrl();
    settings.publicKey = sites.updatePublicKey;
    settings.ownVersion = ProgramVersionBlock().version;
    settings.downloadFolder = UserCacheFolder(QStringLiteral("Updates"));
    return settings;
}

UpdateCheck::UpdateCheck(UpdateCheckSettings settings, HttpFetcher& fetcher, Interaction& ui,
                         ProcessLauncher& launcher, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_fetcher(fetcher), m_ui(ui), m_launcher(launcher)
{
}

UpdateCheck::~UpdateCheck() = default;

FetchRequest UpdateCheck::Request(const QUrl& url, qint64 maxBytes, int deadlineMs) const
{
    FetchRequest request;
    request.url = url;
    request.maxBytes = maxBytes;
    request.transferTimeoutMs = m_settings.transferTimeoutMs;
    request.deadlineMs = deadlineMs;
    // Captures the flag by value rather than this, so the filter holds no reference to the check.
    request.allowed = [loopback = m_settings.allowLoopbackHttp](const QUrl& address) {
        return IsAllowedUpdateAddress(address, loopback);
    };
    return request;
}

void UpdateCheck::Start(UpdateTrigger trigger)
{
    // A second Start never begins another chain. A Menu trigger upgrades the running check so its
    // ending is reported, while StartUp leaves the current trigger as it is.
    if (m_running) {
        if (trigger == UpdateTrigger::Menu)
            m_trigger = trigger;
        return;
    }
    m_running = true;
    m_trigger = trigger;
    // Before anything is fetched: with a key that cannot tell a good release
    // from a forged one, there is nothing to offer.
    QString keyError;
    // Decoded on every Start, so a bad key ends as KeyRefused before anything is fetched.
    const std::optional<QByteArray> key = Ed25519::DecodePublicKey(m_settings.publicKey, &keyError);
    if (!key)
        return Finish(UpdateOutcome::KeyRefused, keyError);
    m_key = *key;
    m_fetcher.Get(Request(m_settings.versionFileUrl, kMaxVersionFileBytes, m_settings.smallFileDeadlineMs), this,
                  [this](const FetchResult& result) { VersionFileArrived(result); });
}

void UpdateCheck::VersionFileArrived(const FetchResult& result)
{
    if (!result.Ok())
        return Finish(UpdateOutcome::CheckFailed, result.error);
    QString error;
    const std::optional<PublishedVersion> published = ParseVersionFile(result.data, &error);
    if (!published)
        return Finish(UpdateOutcome::CheckFailed, error);
    // Only a strictly newer version goes on: own 4.2.0 against published 4.2.0 is UpToDate,
    // against 4.3.0 it continues.
    if (!(published->version > m_settings.ownVersion))
        return Finish(UpdateOutcome::UpToDate, {});
    // The installer's address gets the same filter each request uses and must end in a file name,
    // since AcceptManifest later matches that name against the signed manifest.
    if (!IsAllowedUpdateAddress(published->installerUrl, m_settings.allowLoopbackHttp) ||
        InstallerFileName(published->installerUrl).isEmpty())
        return Finish(UpdateOutcome::CheckFailed,
                      QStringLiteral("The installer's address is refused: %1").arg(published->installerUrl.toDisplayString()));
    m_published = *published;
    // The manifest's address comes from the configured version file address, not from anything the
    // version file publishes.
    m_fetcher.Get(Request(ReleaseManifestUrl(m_settings.versionFileUrl), kMaxManifestBytes, m_settings.smallFileDeadlineMs),
                  this, [this](const FetchResult& result) { ManifestArrived(result); });
}

void UpdateCheck::ManifestArrived(const FetchResult& result)
{
    if (!result.Ok())
        return Finish(UpdateOutcome::CheckFailed, QStringLiteral("The release manifest could not be fetched. %1").arg(result.error));
    // The raw bytes are kept so the signature is checked over exactly what was received, before
    // anything is parsed from them.
    m_manifest = result.data;
    const std::optional<QUrl> signature = SignatureUrl(ReleaseManifestUrl(m_settings.versionFileUrl));
    if (!signature)
        return Finish(UpdateOutcome::CheckFailed, QStringLiteral("The version file's address has a query or fragment."));
    m_fetcher.Get(Request(*signature, kMaxSignatureBytes, m_settings.smallFileDeadlineMs), this,
                  [this](const FetchResult& result) { SignatureArrived(result); });
}

void UpdateCheck::SignatureArrived(const FetchResult& result)
{
    if (!result.Ok())
        return Finish(UpdateOutcome::CheckFailed,
                      QStringLiteral("The release manifest's signature could not be fetched. %1").arg(result.error));
    // The signature is verified before ParseReleaseManifest sees the bytes.
    if (!Ed25519::Verify(m_manifest, result.data, m_key))
        return Finish(UpdateOutcome::CheckFailed, QStringLiteral("The release manifest's signature is not valid."));
    if (const QString problem = AcceptManifest(m_manifest); !problem.isEmpty())
        return Finish(UpdateOutcome::CheckFailed, problem);
    // The offer box waits through WhenMayAsk so it never pops up while a long command runs.
    WhenMayAsk([this] { Offer(); });
}

QString UpdateCheck::AcceptManifest(const QByteArray& text)
{
    QString error;
    const std::optional<ReleaseManifest> manifest = ParseReleaseManifest(text, &error);
    if (!manifest)
        return error;
    // A validly signed manifest of an older release must not vouch for its
    // installer under a newer version file.
    if (manifest->version != m_published.version || !(manifest->version > m_settings.ownVersion))
        return QStringLiteral("The release manifest is for version %1, not for the published %2.")
            .arg(DottedVersion(manifest->version), DottedVersion(m_published.version));
    // The name compared is the one taken from the published address, so a version file pointing at
    // another file than the signed manifest names is refused.
    if (manifest->installerName != InstallerFileName(m_published.installerUrl))
        return QStringLiteral("The release manifest names the installer \"%1\", not \"%2\".")
            .arg(manifest->installerName, InstallerFileName(m_published.installerUrl));
    // The hash is kept only once both checks pass; Finish clears it at every ending.
    m_installerSha256 = manifest->sha256;
    return {};
}

void UpdateCheck::Offer()
{
    const MessageRequest offer{QStringLiteral("New version is available.\nWould you download it ?"),
                               VersionOfferCaption(m_published.version), MessageIcon::Question,
                               MessageButtons::YesNo, IdYes};
    // Any answer but IdYes ends as Declined, with nothing downloaded.
    if (m_ui.Message(offer) != IdYes)
        return Finish(UpdateOutcome::Declined, {});
    m_fetcher.Get(Request(m_published.installerUrl, kMaxInstallerBytes, m_settings.installerDeadlineMs), this,
                  [this](const FetchResult& result) { InstallerArrived(result); });
}

void UpdateCheck::InstallerArrived(const FetchResult& result)
{
    if (!result.Ok())
        return Finish(UpdateOutcome::InstallFailed, QStringLiteral("The installer could not be fetched. %1").arg(result.error));
    // The whole download's digest must equal the 32 bytes from the signed manifest; only a match
    // reaches the disk.
    if (QCryptographicHash::hash(result.data, QCryptographicHash::Sha256) != m_installerSha256)
        return Finish(UpdateOutcome::InstallFailed,
                      QStringLiteral("The installer is not the one the signed release manifest names; it was not started."));
    QString error;
    const std::optional<QString> folder = EnsurePrivateFolder(m_settings.downloadFolder, &error);
    if (!folder)
        return Finish(UpdateOutcome::InstallFailed, error);
    // Saved under the fixed kInstallerName whatever the file in the address is called, so every
    // check writes to the same path.
    const QString installer = QDir(*folder).filePath(kInstallerName);
    try {
        // A failed write throws FileError, caught here so it ends as InstallFailed instead of
        // leaving m_running set.
        WriteFileAtomically(installer, result.data);
    } catch (const FileError& e) {
        return Finish(UpdateOutcome::InstallFailed, e.Text());
    }
    if (!m_launcher.OpenDocument(installer))
        return Finish(UpdateOutcome::InstallFailed, QStringLiteral("The installer \"%1\" could not be opened.").arg(installer));
    // For Started, the detail is the saved installer's path.
    Finish(UpdateOutcome::Started, installer);
}

void UpdateCheck::Finish(UpdateOutcome outcome, const QString& detail)
{
    // Only the per-check bytes are cleared; m_key and m_published are overwritten by the next
    // check.
    m_manifest.clear();
    m_installerSha256.clear();
    // At start-up every other outcome shows nothing, so Report runs at once. A refused key is
    // shown even then, and it waits like any menu report.
    if (m_trigger == UpdateTrigger::Menu || outcome == UpdateOutcome::KeyRefused)
        WhenMayAsk([this, outcome, detail] { Report(outcome, detail); });
    else
        Report(outcome, detail);
}

void UpdateCheck::Report(UpdateOutcome outcome, const QString& detail)
{
    // Updates can never work with such a key: worth saying at every start.
    if (outcome == UpdateOutcome::KeyRefused)
        m_ui.ShowMessage(QStringLiteral("The update check is off.\n%1").arg(detail));
    else if (m_trigger == UpdateTrigger::Menu) {
        // Declined and Started show nothing even from the menu: the user has just answered the
        // offer, or the installer was opened.
        switch (outcome) {
        case UpdateOutcome::UpToDate:
            m_ui.ShowMessage(QStringLiteral("This version is up to date."));
            break;
        case UpdateOutcome::CheckFailed:
            m_ui.ShowMessage(QStringLiteral("Could not check for a new version.\n%1").arg(detail));
            break;
        case UpdateOutcome::InstallFailed:
            m_ui.ShowMessage(QStringLiteral("The new version was not installed.\n%1").arg(detail));
            break;
        case UpdateOutcome::KeyRefused:
        case UpdateOutcome::Declined:
        case UpdateOutcome::Started:
            break;
        }
    }
    // Cleared before Finished is emitted, so a slot may call Start again.
    m_running = false;
    emit Finished(outcome, detail);
}

void UpdateCheck::WhenMayAsk(std::function<void()> step)
{
    // With no callback set, the window may always be interrupted. The retry is tied to this as the
    // timer's context, so it is dropped if the check is destroyed first.
    if (!m_mayAsk || m_mayAsk())
        return step();
    QTimer::singleShot(kAskAgainMs, this, [this, step] { WhenMayAsk(step); });
}
