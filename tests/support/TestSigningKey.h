#pragma once

#include <QByteArray>
#include <memory>

// A fresh Ed25519 key pair made with OpenSSL, to sign test files.
class TestSigningKey {
public:
    TestSigningKey();
    ~TestSigningKey();
    // The raw 32-byte public key.
    QByteArray PublicKey() const;
    // The raw 64-byte detached signature of message.
    QByteArray Sign(const QByteArray& message) const;

private:
    struct Key;
    std::unique_ptr<Key> m_key;
};
