/*
 * Feeds the same bytes to the version-file parser, the release-manifest parser and the public-key
 * decoder. A refusal from any of them must come with a message. Accepted results must keep their
 * shape: the signature address adds ".sig" on the same host, and an installer name has no slash
 * and comes from an address without query or fragment. The manifest hash must be 32 bytes, and a
 * decoded key must have the fixed key size.
 */
#include "tests/fuzz/UpdateFilesFuzzTarget.h"

#include "mainwindow/UpdateCheck.h"
#include "platform/Signature.h"

#include <QByteArray>
#include <cstdlib>

int FuzzUpdateFiles(const uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QString versionError;
    const std::optional<PublishedVersion> published = ParseVersionFile(bytes, &versionError);
    // A refusal always says why.
    if (!published && versionError.isEmpty())
        std::abort();
    if (published) {
        const QUrl& url = published->installerUrl;
        // Only run on the address; its answer is not checked.
        IsAllowedUpdateAddress(url, false);
        const QString name = InstallerFileName(url);
        if (const std::optional<QUrl> signature = SignatureUrl(url)) {
            // The signature's address only ever adds ".sig" to the file's path.
            if (signature->path() != url.path() + QStringLiteral(".sig") || signature->host() != url.host())
                std::abort();
        }
        if (!name.isEmpty() && (name.contains(QLatin1Char('/')) || url.hasQuery() || url.hasFragment()))
            std::abort();
    }
    QString manifestError;
    const std::optional<ReleaseManifest> manifest = ParseReleaseManifest(bytes, &manifestError);
    if (!manifest && manifestError.isEmpty())
        std::abort();
    if (manifest) {
        if (manifest->sha256.size() != 32 || manifest->installerName.isEmpty())
            std::abort();
    }
    // The first line as the key setting would hold it.
    const qsizetype end = bytes.indexOf('\n');
    const QString key = QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
    if (const std::optional<QByteArray> raw = Ed25519::DecodePublicKey(key)) {
        if (raw->size() != Ed25519::kPublicKeySize)
            std::abort();
    }
    return 0;
}
