#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Ed25519 detached signatures: 32-byte public keys, 64-byte signatures.
namespace Ed25519 {
inline constexpr int kPublicKeySize = 32;
inline constexpr int kSignatureSize = 64;

// True only when signature is a valid signature of message under publicKey.
// A key or signature of the wrong size, a key that is no point of the curve's
// main group (small order keys let one signature pass for any message) and a
// signature that is not in canonical form are simply not valid.
bool Verify(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey);

// Why a raw key cannot be used, for the user; empty when it can.
QString KeyProblem(const QByteArray& publicKey);

// The raw key from its base64 text, or nothing with the reason in error
// (empty, not base64, not 32 bytes, not a usable point).
std::optional<QByteArray> DecodePublicKey(const QString& base64, QString* error = nullptr);
}  // namespace Ed25519
