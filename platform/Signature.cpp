/*
 * Checks Ed25519 signatures and update keys with libsodium, started once on first use. KeyProblem
 * is the one key check, used by DecodePublicKey for base64 text and by Verify before each
 * verification, so a key that fails it never reaches crypto_sign_verify_detached.
 */
#include "platform/Signature.h"

#include <sodium.h>

namespace Ed25519 {

namespace {

bool SodiumReady()
{
    // sodium_init is safe to call again; it fails only when no entropy source exists.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

const unsigned char* Bytes(const QByteArray& bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.constData());
}

}  // namespace

QString KeyProblem(const QByteArray& publicKey)
{
    if (publicKey.isEmpty())
        return QStringLiteral("The update key is empty.");
    if (publicKey.size() != kPublicKeySize)
        return QStringLiteral("The update key holds %1 bytes, not %2.").arg(publicKey.size()).arg(kPublicKeySize);
    // This runs after the size tests, so a wrong key length is reported even when the library
    // cannot start.
    if (!SodiumReady())
        return QStringLiteral("The signature library could not start.");
    // Refuses points of small order and points outside the main subgroup.
    if (crypto_core_ed25519_is_valid_point(Bytes(publicKey)) != 1)
        return QStringLiteral("The update key is a weak key (no point of the main group) and is refused.");
    return {};
}

std::optional<QByteArray> DecodePublicKey(const QString& base64, QString* error)
{
    auto refuse = [error](const QString& reason) -> std::optional<QByteArray> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    const QString text = base64.trimmed();
    if (text.isEmpty())
        return refuse(QStringLiteral("The update key is empty."));
    // AbortOnBase64DecodingErrors makes any character outside the base64 alphabet fail the decode
    // instead of being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The length test also refuses text without its '=' padding, such as three characters,
    // whatever the decoder makes of it.
    if (!decoded || text.size() % 4 != 0)
        return refuse(QStringLiteral("The update key is not base64 text."));
    if (const QString problem = KeyProblem(decoded.decoded); !problem.isEmpty())
        return refuse(problem);
    return decoded.decoded;
}

bool Verify(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey)
{
    // A wrong-sized signature or unusable key returns false before the library is called, so it
    // only ever reads arrays of the expected sizes.
    if (signature.size() != kSignatureSize || !KeyProblem(publicKey).isEmpty())
        return false;
    return crypto_sign_verify_detached(Bytes(signature), Bytes(message), std::size_t(message.size()),
                                       Bytes(publicKey)) == 0;
}

}  // namespace Ed25519
