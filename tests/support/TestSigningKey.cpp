#include "tests/support/TestSigningKey.h"

#include <openssl/evp.h>
#include <stdexcept>

struct TestSigningKey::Key {
    EVP_PKEY* pkey = nullptr;
    ~Key() { EVP_PKEY_free(pkey); }
};

TestSigningKey::TestSigningKey() : m_key(std::make_unique<Key>())
{
    m_key->pkey = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (!m_key->pkey)
        throw std::runtime_error("no Ed25519 key");
}

TestSigningKey::~TestSigningKey() = default;

QByteArray TestSigningKey::PublicKey() const
{
    QByteArray key(32, '\0');
    std::size_t size = std::size_t(key.size());
    EVP_PKEY_get_raw_public_key(m_key->pkey, reinterpret_cast<unsigned char*>(key.data()), &size);
    return key;
}

QByteArray TestSigningKey::Sign(const QByteArray& message) const
{
    QByteArray signature(64, '\0');
    std::size_t size = std::size_t(signature.size());
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    const bool ok = EVP_DigestSignInit(context, nullptr, nullptr, nullptr, m_key->pkey) == 1 &&
                    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                                   reinterpret_cast<const unsigned char*>(message.constData()),
                                   std::size_t(message.size())) == 1;
    EVP_MD_CTX_free(context);
    if (!ok)
        throw std::runtime_error("signing failed");
    return signature;
}
