#pragma once

#include <QByteArray>

// Ed25519 detached signatures: 32-byte public keys, 64-byte signatures.
namespace Ed25519 {
inline constexpr int kPublicKeySize = 32;
inline constexpr int kSignatureSize = 64;

// True only when signature is a valid signature of message under publicKey;
// a key or signature of the wrong size is simply not valid.
bool Verify(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey);
}  // namespace Ed25519
