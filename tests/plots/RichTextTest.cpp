/*
 * Exercises the RTF writer and reader on TRichText, a font family plus a list of formatted runs.
 * One test writes a document, checks its escapes and reads it back run by run. Hand-made fragments
 * check that only body text comes through and that truncated, deeply nested, oversized or
 * out-of-range input still yields text. Another test reads a fixture file found under
 * VORLEX_TEST_FIXTURES.
 */
#include "plots/RichText.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// halfPoints counts the font size in half points, so 28 is the 14 pt of the round-trip test.
TTextRun TextRun(const QString& text, bool bold = false, bool italic = false, bool underline = false, int halfPoints = 0)
{
    TTextRun run;
    run.Text = text;
    run.Bold = bold;
    run.Italic = italic;
    run.Underline = underline;
    run.HalfPoints = halfPoints;
    return run;
}

// Runs are compared one by one, not as plain text, so a split or merged run fails even when the
// text matches. The size check is fatal because the loop indexes both lists.
void ExpectSameRuns(const TRichText& actual, const TRichText& expected)
{
    ASSERT_EQ(actual.Runs.size(), expected.Runs.size()) << actual.PlainText().toStdString();
    for (std::size_t i = 0; i < actual.Runs.size(); ++i) {
        EXPECT_EQ(actual.Runs[i].Text, expected.Runs[i].Text) << i;
        EXPECT_TRUE(actual.Runs[i].SameFormat(expected.Runs[i])) << i;
    }
}

TEST(Rtf, WrittenDocumentsReadBackWithTheirFormats)
{
    TRichText text;
    text.FontFamily = QStringLiteral("Courier New");
    // Every format flag, a font size, tabs, newlines, RTF special characters, and characters
    // inside and beyond the single-byte code page each appear, so the round trip touches every
    // kind of escape.
    text.Runs = {
        TextRun(QStringLiteral("Line1\nplain\ttabbed\n")),
        TextRun(QStringLiteral("bold "), true),
        TextRun(QStringLiteral("italic "), false, true),
        TextRun(QStringLiteral("underlined"), false, false, true),
        TextRun(QStringLiteral(" all at 14 pt\n"), true, true, true, 28),
        TextRun(QStringLiteral("{braces} and \\ back \u00e9\u20ac \u03a9 \U0001F600")),
    };
    const QByteArray rtf = Rtf::Write(text);
    EXPECT_TRUE(Rtf::LooksLikeRtf(rtf));
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}"));
    for (const char* escape : {"\\{braces\\}", "\\\\ back", "\\'e9", "\\'80", "\\u937?", "\\par", "\\tab "})
        EXPECT_TRUE(rtf.contains(escape)) << escape;
    ExpectSameRuns(Rtf::Read(rtf), text);
}

TEST(Rtf, ReaderShowsOnlyTheBody)
{
    const struct {
        const char* name;
        QByteArray rtf;
        const char* text;
    } cases[] = {
        {"skipped destinations",
         "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}{\\stylesheet{\\s0 Normal;}}"
         "{\\info{\\title T}}{\\*\\generator Office;}{\\pict\\pngblip 0123}{\\*\\unknown hidden}Body\\par}",
         "Body\n"},
        {"unknown words show their text", "{\\rtf1\\foo12 \\bar a\\baz-3 b}", "ab"},
        {"line and tab", "{\\rtf1 a\\line b\\tab c}", "a\nb\tc"},
        {"symbols", "{\\rtf1 a\\~b\\-c\\\\d\\{e\\}}", "a\u00a0bc\\d{e}"},
        {"hex and unicode with stand-ins", "{\\rtf1 \\'e9\\u8364?\\uc2\\u937\\'3f\\'3fz\\uc0\\u937 y}", "\u00e9\u20ac\u03a9z\u03a9y"},
        {"source line breaks ignored", "{\\rtf1 a\r\nb\\\nc}", "ab\nc"},
        {"binary data skipped", "{\\rtf1 a{\\*\\blob\\bin4 }}}}}b}", "ab"},
        {"extra closing brace ends it", "{\\rtf1 abc}}} def", "abc"},
        {"missing closing brace", "{\\rtf1 abc\\b d", "abcd"},
        {"cut inside an escape", "{\\rtf1 abc\\'e", "abc"},
        {"cut after a backslash", "{\\rtf1 abc\\", "abc"},
        {"huge parameter", "{\\rtf1\\fs99999999999999999999 a\\u99999999999?b}", "a\uffffb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rtf::Read(c.rtf).PlainText(), QString::fromUtf8(c.text)) << c.name;
}

TEST(Rtf, DeepNestingIsReadWithoutExhaustingTheStack)
{
    // With 100000 nested groups, each group's format must be restored as it closes: x is read bold
    // and y is not.
    const int depth = 100000;
    QByteArray rtf = "{\\rtf1 a";
    rtf += QByteArray(depth, '{') + "\\b x" + QByteArray(depth, '}') + "y}";
    const TRichText text = Rtf::Read(rtf);
    EXPECT_EQ(text.PlainText(), QStringLiteral("axy"));
    ASSERT_EQ(text.Runs.size(), 3u);
    EXPECT_TRUE(text.Runs[1].Bold);
    EXPECT_FALSE(text.Runs[2].Bold) << "the formats of the outer groups come back";
}

TEST(Rtf, ReadsWhatAnOfficeProgramWrote)
{
    QFile file(QStringLiteral(VORLEX_TEST_FIXTURES "/office.rtf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const TRichText text = Rtf::Read(file.readAll());
    const QString plain = text.PlainText();
    EXPECT_TRUE(plain.contains(QStringLiteral("Survey report"))) << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("R\u00e9sistivit\u00e9 apparente"))) << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("12,5 \u2013 187,6 \u03a9\u00b7m"))) << plain.toStdString();
    // Names from the font table and the stylesheet must not leak into the text.
    EXPECT_FALSE(plain.contains(QStringLiteral("Nimbus Roman")));
    EXPECT_FALSE(plain.contains(QStringLiteral("Heading")));
    const bool anyBold = std::any_of(text.Runs.begin(), text.Runs.end(), [](const TTextRun& r) { return r.Bold; });
    EXPECT_TRUE(anyBold);
}

TEST(Rtf, ReadsNoMoreThanItsBound)
{
    // The seven-byte "{\rtf1 " prefix plus kMaxSize letters exceed the bound. Only kMaxSize bytes
    // are read, which leaves kMaxSize - 7 letters and none of the tail.
    QByteArray rtf = "{\\rtf1 " + QByteArray(Rtf::kMaxSize, 'a') + "TAIL}";
    EXPECT_EQ(Rtf::Read(rtf).PlainText().size(), Rtf::kMaxSize - 7);
}

}  // namespace
