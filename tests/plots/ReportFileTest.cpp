/*
 * Checks the report file helpers with table-driven cases. The first test turns a chosen save name
 * and a type number into a file name and a save kind. Others check which names are refused for
 * opening, how bytes are decoded to text and encoded back, and how a comment is stored into a
 * TKytral record. Only the comment test depends on call order: storing the same text a second time
 * must report no change.
 */
#include "plots/ReportFile.h"

#include "common/TKytral.h"

#include <gtest/gtest.h>

namespace {

using ReportFile::SaveKind;

// The extension decides the kind whatever its letter case and whatever the type number. Only a
// name without an extension takes its kind from the type: 1 appends ".RTF" and 2 appends ".TXT".
// Only the last extension counts, so "a.rtf.txt" is text, as is an unknown ".doc".
TEST(ReportFileSave, TheExtensionDecidesAndANameWithoutOneTheType)
{
    struct Case {
        const char* chosen;
        int type;
        const char* file;
        SaveKind kind;
    };
    const Case cases[] = {
        {"a.rtf", 2, "a.rtf", SaveKind::Rtf},          {"A.RTF", 2, "A.RTF", SaveKind::Rtf},
        {"a.Rtf", 1, "a.Rtf", SaveKind::Rtf},          {"a.txt", 1, "a.txt", SaveKind::Text},
        {"rtf/a.txt", 1, "rtf/a.txt", SaveKind::Text}, {"/x/RTF/report.TXT", 2, "/x/RTF/report.TXT", SaveKind::Text},
        {"a", 1, "a.RTF", SaveKind::Rtf},              {"a", 2, "a.TXT", SaveKind::Text},
        {"a.rtf.txt", 1, "a.rtf.txt", SaveKind::Text}, {"notes.doc", 1, "notes.doc", SaveKind::Text},
    };
    for (const Case& c : cases) {
        const ReportFile::SaveTarget target = ReportFile::SaveTargetFor(QString::fromLatin1(c.chosen), c.type);
        EXPECT_EQ(target.fileName, QString::fromLatin1(c.file)) << c.chosen;
        EXPECT_EQ(target.kind, c.kind) << c.chosen;
    }
}

TEST(ReportFileOpen, DataFilesAreRefusedInAnyCase)
{
    struct Case {
        const char* file;
        bool refused;
    };
    // "x.binx" is refused as well, so an extension that merely begins with "bin" is enough, while
    // a "bin" directory in the path refuses nothing.
    const Case cases[] = {{"x.BIN", true},  {"x.bin", true},  {"x.Bin", true},   {"x.binx", true},
                          {"x.txt", false}, {"bin/x.txt", false}, {"x", false}, {"x.rtf", false}};
    for (const Case& c : cases)
        EXPECT_EQ(ReportFile::IsRefused(QString::fromLatin1(c.file)), c.refused) << c.file;
}

TEST(ReportFileText, ValidUtf8ElseWindows1252)
{
    // Valid UTF-8 is read as UTF-8; in the second call the lone E9 and 80 bytes are not valid
    // UTF-8, so the buffer is read as Windows-1252 and gives the same é and euro sign.
    EXPECT_EQ(ReportFile::DecodeText(QByteArray("caf\xc3\xa9 \xe2\x82\xac")), QStringLiteral("caf\u00e9 \u20ac"));
    EXPECT_EQ(ReportFile::DecodeText(QByteArray("caf\xe9 \x80")), QStringLiteral("caf\u00e9 \u20ac"));
    EXPECT_EQ(ReportFile::DecodeText(QByteArray("plain")), QStringLiteral("plain"));
}

TEST(ReportFileText, WrittenInWindows1252WithCrLf)
{
    // The euro sign and é each become one Windows-1252 byte, and a character outside that code
    // page becomes '?'. Each newline becomes CR LF and a final line break is added; an existing CR
    // LF is not doubled.
    EXPECT_EQ(ReportFile::EncodeText(QStringLiteral("\u20ac 1\n\u00e9\u4e2d")), QByteArray("\x80 1\r\n\xe9?\r\n"));
    EXPECT_EQ(ReportFile::EncodeText(QStringLiteral("a\r\nb\n")), QByteArray("a\r\nb\r\n"));
}

TEST(ReportFileComment, StoredCutAndComparedWithTheOldText)
{
    TKytral data;
    // The store reports true because the field changed, and writes the encoded form with its
    // trailing CR LF.
    EXPECT_TRUE(ReportFile::StoreComment(data, QStringLiteral("Line one\n\u20ac")));
    EXPECT_EQ(QByteArray(data.FComment), QByteArray("Line one\r\n\x80\r\n"));
    // The same text yields the same bytes, so this store reports false.
    EXPECT_FALSE(ReportFile::StoreComment(data, QStringLiteral("Line one\n\u20ac")));

    // The 2000 characters are cut to 1023 bytes followed by a terminator, the field's limit.
    EXPECT_TRUE(ReportFile::StoreComment(data, QString(2000, QLatin1Char('x'))));
    EXPECT_EQ(QByteArray(data.FComment), QByteArray(1023, 'x'));
    EXPECT_EQ(data.FComment[1023], '\0');
}

}  // namespace
