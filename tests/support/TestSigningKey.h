#pragma once

#include <QByteArray>
#include <QString>
#include <array>

// A fresh Ed25519 key pair, to sign test files.
class TestSigningKey {
public:
    TestSigningKey();
    // The raw 32-byte public key.
    QByteArray PublicKey() const;
    // The public key as base64 text, as the settings keep it.
    QString PublicKeyText() const;
    // The raw 64-byte detached signature of message.
    QByteArray Sign(const QByteArray& message) const;

private:
    std::array<unsigned char, 32> m_public{};
    std::array<unsigned char, 64> m_secret{};
};
