/*
 * Tests for Ed25519 verification and public-key decoding, using TestSigningKey to make real key
 * pairs and signatures. Verify must accept only the exact message, signature and key that belong
 * together. It must refuse any change of content or length in any of them, and a small-order key
 * with a forged signature. DecodePublicKey takes base64 text with blanks around it and requires
 * exactly 32 bytes that are not one of the weak keys listed. On refusal it fills the error with
 * the reason.
 */
#include "platform/Signature.h"
#include "tests/support/TestSigningKey.h"

#include <gtest/gtest.h>

TEST(Ed25519, OnlyTheSignedBytesUnderTheirKeyVerify)
{
    const TestSigningKey key;
    const TestSigningKey otherKey;
    // The 13-byte block holds a zero byte, so its length is given explicitly. Repeated 1000 times
    // it makes 13000 bytes, and index 5000 lies well inside.
    const QByteArray installer = QByteArray("MZ\x90\0installer", 13).repeated(1000);
    const QByteArray signature = key.Sign(installer);
    QByteArray changed = installer;
    // XOR with 1 flips a single bit. With 0x20 below, it flips one bit of the signature.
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
        // The neutral point as key, with R the neutral point and S = 0, passes
        // a verifier that takes small-order keys for every message.
        {"small-order key, forged signature", installer,
         QByteArray::fromHex("01") + QByteArray(31, '\0') + QByteArray(32, '\0'),
         QByteArray::fromHex("01") + QByteArray(31, '\0'), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ed25519::Verify(c.message, c.signature, c.publicKey), c.valid) << c.what;
}

TEST(Ed25519, KeysAreDecodedAndWeakKeysRefused)
{
    const TestSigningKey key;
    const auto base64 = [](const QByteArray& raw) { return QString::fromLatin1(raw.toBase64()); };
    // hex turns hex text into the base64 form that DecodePublicKey reads.
    const auto hex = [&](const char* text) { return base64(QByteArray::fromHex(text)); };
    const struct {
        const char* what;
        QString text;
        const char* reason;  // nullptr: usable
    } cases[] = {
        {"a real key", key.PublicKeyText(), nullptr},
        {"a real key with blanks around", QStringLiteral(" ") + key.PublicKeyText() + QStringLiteral("\n"), nullptr},
        {"empty", QString(), "empty"},
        {"blanks", QStringLiteral("   "), "empty"},
        {"not base64", QStringLiteral("not base64 !"), "not base64"},
        {"base64 cut short", key.PublicKeyText().left(43), "not base64"},
        {"31 bytes", base64(key.PublicKey().left(31)), "31 bytes"},
        {"33 bytes", base64(key.PublicKey() + 'k'), "33 bytes"},
        {"all zero", base64(QByteArray(32, '\0')), "weak"},
        {"neutral point", hex("0100000000000000000000000000000000000000000000000000000000000000"), "weak"},
        {"order 2", hex("ecffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f"), "weak"},
        {"order 8", hex("c7176a703d4dd84fba3c0b760d10670f2a2053fa2c39ccc64ec7fd7792ac037a"), "weak"},
        {"order 8, sign set", hex("c7176a703d4dd84fba3c0b760d10670f2a2053fa2c39ccc64ec7fd7792ac03fa"), "weak"},
        {"order 8, other", hex("26e8958fc2b227b045c3f489f2ef98f0d5dfac05d3c63339b13802886d53fc05"), "weak"},
        {"order 8, other, sign set", hex("26e8958fc2b227b045c3f489f2ef98f0d5dfac05d3c63339b13802886d53fc85"), "weak"},
    };
    for (const auto& c : cases) {
        QString error;
        const std::optional<QByteArray> decoded = Ed25519::DecodePublicKey(c.text, &error);
        // A case with a reason must fail and name that reason in the error. A usable case must
        // decode to exactly the key's bytes.
        EXPECT_EQ(decoded.has_value(), c.reason == nullptr) << c.what;
        if (c.reason) {
            EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.what << ": " << error.toStdString();
        } else if (decoded) {
            EXPECT_EQ(*decoded, key.PublicKey()) << c.what;
        }
    }
}
