/*
 * Makes one Ed25519 key pair with libsodium at construction, then hands out its public half, raw
 * or as base64, and detached signatures made with its secret half.
 */
#include "tests/support/TestSigningKey.h"

#include <QString>
#include <sodium.h>
#include <stdexcept>

TestSigningKey::TestSigningKey()
{
    // sodium_init returns 1 when libsodium is already set up, which passes this test; only a
    // negative result or a failed key generation throws.
    if (sodium_init() < 0 || crypto_sign_keypair(m_public.data(), m_secret.data()) != 0)
        throw std::runtime_error("no Ed25519 key");
}

QByteArray TestSigningKey::PublicKey() const
{
    return QByteArray(reinterpret_cast<const char*>(m_public.data()), int(m_public.size()));
}

QString TestSigningKey::PublicKeyText() const
{
    return QString::fromLatin1(PublicKey().toBase64());
}

QByteArray TestSigningKey::Sign(const QByteArray& message) const
{
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(message.constData()),
                         std::size_t(message.size()), m_secret.data());
    return signature;
}
