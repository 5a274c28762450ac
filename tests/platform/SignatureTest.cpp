#include "platform/Signature.h"
#include "tests/support/TestSigningKey.h"

#include <gtest/gtest.h>

TEST(Ed25519, OnlyTheSignedBytesUnderTheirKeyVerify)
{
    const TestSigningKey key;
    const TestSigningKey otherKey;
    const QByteArray installer = QByteArray("MZ\x90\0installer", 13).repeated(1000);
    const QByteArray signature = key.Sign(installer);
    QByteArray changed = installer;
    changed[5000] = char(changed[5000] ^ 1);
    QByteArray badSignature = signature;
    badSignature[10] = char(badSignature[10] ^ 0x20);

    const struct {
        const char* what;
        QByteArray message, signature, publicKey;
        bool valid;
    } cases[] = {
        {"signed bytes", installer, signature, key.PublicKey(), true},
        {"empty message signed", QByteArray(), key.Sign(QByteArray()), key.PublicKey(), true},
        {"one bit changed in the file", changed, signature, key.PublicKey(), false},
        {"one bit changed in the signature", installer, badSignature, key.PublicKey(), false},
        {"another key", installer, signature, otherKey.PublicKey(), false},
        {"no key", installer, signature, QByteArray(), false},
        {"key too short", installer, signature, key.PublicKey().left(31), false},
        {"signature cut", installer, signature.left(63), key.PublicKey(), false},
        {"signature with a byte more", installer, signature + '\0', key.PublicKey(), false},
        {"text instead of a signature", installer, signature.toBase64(), key.PublicKey(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ed25519::Verify(c.message, c.signature, c.publicKey), c.valid) << c.what;
}
