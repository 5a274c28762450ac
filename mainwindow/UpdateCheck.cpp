#include "mainwindow/UpdateCheck.h"

#include "mainwindow/MakerSites.h"
#include "platform/AppError.h"
#include "platform/AtomicFile.h"
#include "platform/HttpFetch.h"
#include "platform/Interaction.h"
#include "platform/PrivateFolder.h"
#include "platform/ProcessLauncher.h"
#include "platform/Signature.h"

#include <QDir>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <cmath>

namespace {

constexpr int kAskAgainMs = 500;

std::optional<PublishedVersion> Refuse(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

// A version part: a JSON number that is a whole number a version word holds.
std::optional<int> VersionPart(const QJsonObject& version, const QString& key)
{
    const QJsonValue value = version.value(key);
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != std::floor(number) || number < 0 || number > 65535)
        return std::nullopt;
    return int(number);
}

}  // namespace

std::optional<PublishedVersion> ParseVersionFile(const QByteArray& text, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (!document.isObject())
        return Refuse(error, document.isNull()
                                 ? QStringLiteral("The version file is not JSON: %1.").arg(parseError.errorString())
                                 : QStringLiteral("The version file is not a JSON object."));
    const QJsonValue entry = document.object().value(QStringLiteral("vorlexIII"));
    if (!entry.isObject())
        return Refuse(error, QStringLiteral("The version file has no \"vorlexIII\" object."));
    const QJsonValue url = entry.toObject().value(QStringLiteral("url"));
    PublishedVersion published;
    published.installerUrl = QUrl(url.toString(), QUrl::StrictMode);
    if (!url.isString() || url.toString().isEmpty() || !published.installerUrl.isValid())
        return Refuse(error, QStringLiteral("The version file has no valid \"url\"."));
    const QJsonObject version = entry.toObject().value(QStringLiteral("version")).toObject();
    const std::optional<int> major = VersionPart(version, QStringLiteral("maj"));
    const std::optional<int> minor = VersionPart(version, QStringLiteral("min"));
    const std::optional<int> release = VersionPart(version, QStringLiteral("release"));
    if (!major || !minor || !release)
        return Refuse(error, QStringLiteral("The version file has no valid \"version\" (\"maj\", \"min\", \"release\")."));
    published.version = {*major, *minor, *release};
    return published;
}

bool IsAllowedUpdateAddress(const QUrl& url, bool allowLoopbackHttp)
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return allowLoopbackHttp && scheme == QLatin1String("http") && QHostAddress(url.host()).isLoopback();
}

QString VersionOfferCaption(const ProgramVersion& version)
{
    return QStringLiteral("Version available Vorlex III : %1.%2.%3").arg(version.major).arg(version.minor).arg(version.release);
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

FetchRequest UpdateCheck::Request(const QUrl& url, qint64 maxBytes) const
{
    FetchRequest request;
    request.url = url;
    request.maxBytes = maxBytes;
    request.transferTimeoutMs = m_settings.transferTimeoutMs;
    request.allowed = [loopback = m_settings.allowLoopbackHttp](const QUrl& address) {
        return IsAllowedUpdateAddress(address, loopback);
    };
    return request;
}

void UpdateCheck::Start(UpdateTrigger trigger)
{
    if (m_running) {
        if (trigger == UpdateTrigger::Menu)
            m_trigger = trigger;
        return;
    }
    m_running = true;
    m_trigger = trigger;
    m_fetcher.Get(Request(m_settings.versionFileUrl, kMaxVersionFileBytes), this,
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
    if (!(published->version > m_settings.ownVersion))
        return Finish(UpdateOutcome::UpToDate, {});
    if (!IsAllowedUpdateAddress(published->installerUrl, m_settings.allowLoopbackHttp))
        return Finish(UpdateOutcome::CheckFailed,
                      QStringLiteral("The installer's address is refused: %1").arg(published->installerUrl.toDisplayString()));
    m_published = *published;
    WhenMayAsk([this] { Offer(); });
}

void UpdateCheck::Offer()
{
    const MessageRequest offer{QStringLiteral("New version is available.\nWould you download it ?"),
                               VersionOfferCaption(m_published.version), MessageIcon::Question,
                               MessageButtons::YesNo, IdYes};
    if (m_ui.Message(offer) != IdYes)
        return Finish(UpdateOutcome::Declined, {});
    const QUrl signatureUrl(m_published.installerUrl.toString(QUrl::FullyEncoded) + QStringLiteral(".sig"));
    m_fetcher.Get(Request(signatureUrl, kMaxSignatureBytes), this,
                  [this](const FetchResult& result) { SignatureArrived(result); });
}

void UpdateCheck::SignatureArrived(const FetchResult& result)
{
    if (!result.Ok())
        return Finish(UpdateOutcome::InstallFailed, QStringLiteral("The installer's signature could not be fetched. %1").arg(result.error));
    m_signature = result.data;
    m_fetcher.Get(Request(m_published.installerUrl, kMaxInstallerBytes), this,
                  [this](const FetchResult& result) { InstallerArrived(result); });
}

void UpdateCheck::InstallerArrived(const FetchResult& result)
{
    if (!result.Ok())
        return Finish(UpdateOutcome::InstallFailed, QStringLiteral("The installer could not be fetched. %1").arg(result.error));
    if (!Ed25519::Verify(result.data, m_signature, m_settings.publicKey))
        return Finish(UpdateOutcome::InstallFailed,
                      QStringLiteral("The installer's signature is not valid; it was not started."));
    QString error;
    const std::optional<QString> folder = EnsurePrivateFolder(m_settings.downloadFolder, &error);
    if (!folder)
        return Finish(UpdateOutcome::InstallFailed, error);
    const QString installer = QDir(*folder).filePath(kInstallerName);
    try {
        WriteFileAtomically(installer, result.data);
    } catch (const FileError& e) {
        return Finish(UpdateOutcome::InstallFailed, e.Text());
    }
    if (!m_launcher.OpenDocument(installer))
        return Finish(UpdateOutcome::InstallFailed, QStringLiteral("The installer \"%1\" could not be opened.").arg(installer));
    Finish(UpdateOutcome::Started, installer);
}

void UpdateCheck::Finish(UpdateOutcome outcome, const QString& detail)
{
    m_signature.clear();
    if (m_trigger == UpdateTrigger::Menu)
        WhenMayAsk([this, outcome, detail] { Report(outcome, detail); });
    else
        Report(outcome, detail);
}

void UpdateCheck::Report(UpdateOutcome outcome, const QString& detail)
{
    if (m_trigger == UpdateTrigger::Menu) {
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
        case UpdateOutcome::Declined:
        case UpdateOutcome::Started:
            break;
        }
    }
    m_running = false;
    emit Finished(outcome, detail);
}

void UpdateCheck::WhenMayAsk(std::function<void()> step)
{
    if (!m_mayAsk || m_mayAsk())
        return step();
    QTimer::singleShot(kAskAgainMs, this, [this, step] { WhenMayAsk(step); });
}
