/*
 * Table-driven tests of the line and field splitters in StringList, with SCOPED_TRACE tagging each
 * failure by its case name. Line splitting is checked three ways on the same text: from a QString,
 * from 8-bit bytes appended to a list, and through a visitor that is handed one line at a time.
 * Comma and delimited splitting are checked case by case. DelimitedField output is split back to
 * show that it reads whole. File loading picks its decoding from a leading byte order mark and
 * falls back to 8-bit text.
 */
#include "platform/StringList.h"


#include <algorithm>
#include <gtest/gtest.h>

namespace {

// One row of a table: a label for failure output, the input text and the list it must split into.
struct SplitCase {
    const char* name;
    QString text;
    QStringList expected;
};

}  // namespace

TEST(StringList, SplitsLinesAtEveryKindOfBreak)
{
    // A break is CR LF, a lone LF or a lone CR. A break at the very end adds no empty line, so
    // "a\r\nb\r\n" gives two lines, while "a\n\rb" reads LF and then CR as two breaks with an
    // empty line between them.
    const SplitCase cases[] = {
        {"CR LF", QStringLiteral("a\r\nb\r\n"), {"a", "b"}},
        {"LF", QStringLiteral("a\nb"), {"a", "b"}},
        {"CR", QStringLiteral("a\rb\r"), {"a", "b"}},
        {"mixed, empty lines kept", QStringLiteral("a\r\n\nb\r\rc"), {"a", "", "b", "", "c"}},
        {"LF CR is two breaks", QStringLiteral("a\n\rb"), {"a", "", "b"}},
        {"empty text", QString(), {}},
        {"one break", QStringLiteral("\r\n"), {""}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StringList::SplitLines(c.text), c.expected);
        // 8-bit text splits the same way, appended after what the list holds.
        QStringList appended{QStringLiteral("first")};
        // Every case here is ASCII, so its Latin-1 bytes read the same as Windows-1252 and must
        // give the same lines after "first".
        StringList::AppendCp1252Lines(appended, c.text.toLatin1());
        EXPECT_EQ(appended, QStringList{QStringLiteral("first")} + c.expected);
        // And handed over one at a time, until the visitor stops.
        QStringList visited;
        StringList::ForEachCp1252Line(c.text.toLatin1(), [&](const QString& line) {
            visited.append(line);
            return true;
        });
        EXPECT_EQ(visited, c.expected);
        int calls = 0;
        // The visitor returns false on its second call, so the walk stops after at most two lines:
        // the mixed case gets 2 calls, "one break" gets 1 and empty text gets 0.
        StringList::ForEachCp1252Line(c.text.toLatin1(), [&](const QString&) { return ++calls < 2; });
        EXPECT_EQ(calls, std::min<int>(2, int(c.expected.size())));
    }
}

TEST(StringList, SplitsCommaText)
{
    // Blanks next to a comma are dropped, unquoted blanks inside a field split it, and quotes
    // group text, with "" inside them read as one quote. A line of only blanks gives no fields,
    // yet "a, " still keeps its trailing empty field.
    const SplitCase cases[] = {
        {"commas", QStringLiteral("1,0.5,-2"), {"1", "0.5", "-2"}},
        {"blanks around commas belong to them", QStringLiteral("  1 , 2 ,\t3  "), {"1", "2", "3"}},
        {"unquoted blanks separate", QStringLiteral("node 1,2"), {"node", "1", "2"}},
        {"quotes group", QStringLiteral("\"node 1, west\",2"), {"node 1, west", "2"}},
        {"doubled quote inside quotes", QStringLiteral("\"a\"\"b\",c"), {"a\"b", "c"}},
        {"text after a closing quote starts a field", QStringLiteral("\"a\"b"), {"a", "b"}},
        {"unclosed quote runs to the end", QStringLiteral("\"a,b"), {"a,b"}},
        {"empty fields between commas", QStringLiteral("a,,b"), {"a", "", "b"}},
        {"leading comma", QStringLiteral(",a"), {"", "a"}},
        {"trailing comma", QStringLiteral("a,"), {"a", ""}},
        {"trailing comma and blank", QStringLiteral("a, "), {"a", ""}},
        {"empty quoted field", QStringLiteral("\"\",a"), {"", "a"}},
        {"blank line", QStringLiteral("   "), {}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StringList::SplitCommaText(c.text), c.expected);
    }
}

TEST(StringList, SplitsDelimitedTextAtItsDelimiterOnly)
{
    // Only the given delimiter splits: commas, tabs and leading blanks stay in the field, and
    // empty text gives an empty list.
    const SplitCase cases[] = {
        {"semicolons, commas inside", QStringLiteral("1;2,5;x"), {"1", "2,5", "x"}},
        {"blanks are field text", QStringLiteral("a\tb; c"), {"a\tb", " c"}},
        {"quotes group", QStringLiteral("\"a;b\";c"), {"a;b", "c"}},
        {"empty fields between delimiters", QStringLiteral("a;;b"), {"a", "", "b"}},
        {"leading delimiter", QStringLiteral(";a"), {"", "a"}},
        {"trailing delimiter", QStringLiteral("a;"), {"a", ""}},
        {"empty text", QString(), {}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StringList::SplitDelimitedText(c.text, u';'), c.expected);
    }
}

// A field that would split or end the line goes in quotes and reads back whole.
TEST(StringList, QuotesDelimitedFieldsThatHoldTheDelimiterAQuoteOrALineBreak)
{
    const struct {
        const char* name;
        QString text;
        QChar delimiter;
        QString field;
    } cases[] = {
        {"plain", QStringLiteral("Line 1"), u';', QStringLiteral("Line 1")},
        {"delimiter", QStringLiteral("E,F\u00a0G"), u',', QStringLiteral("\"E,F\u00a0G\"")},
        {"blank as delimiter", QStringLiteral("Dipole Dipole"), u' ', QStringLiteral("\"Dipole Dipole\"")},
        {"other delimiter's character", QStringLiteral("a,b"), u'\t', QStringLiteral("a,b")},
        {"tab", QStringLiteral("a\tb"), u'\t', QStringLiteral("\"a\tb\"")},
        {"quotes", QStringLiteral("say \"hi\""), u';', QStringLiteral("\"say \"\"hi\"\"\"")},
        {"line break", QStringLiteral("a\r\nb"), u';', QStringLiteral("\"a\r\nb\"")},
        {"empty", QString(), u';', QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A field is quoted when it holds the delimiter, a quote or a line break, and quotes
        // inside it are doubled; a character that is not the delimiter, such as a comma with a tab
        // delimiter, needs no quotes.
        const QString field = StringList::DelimitedField(c.text, c.delimiter);
        EXPECT_EQ(field, c.field);
        if (!c.text.contains(u'\r')) {
            EXPECT_EQ(StringList::SplitDelimitedText(c.delimiter + field + c.delimiter, c.delimiter),
                      QStringList({QString(), c.text, QString()}));
        }
    }
}

TEST(StringList, LoadsFileLinesByTheirByteOrderMark)
{
    // Both accented characters lie below 0x100, so each is one byte without a mark; the CR LF
    // makes two lines.
    const QString text = QStringLiteral("Temp. (\u00b0C)\r\n\u00e9");
    // The UTF-16 LE bytes are built by hand: first the mark, then each code unit with its low byte
    // first.
    QByteArray utf16le("\xFF\xFE", 2);
    for (const QChar c : text) {
        utf16le.append(char(c.unicode() & 0xFF));
        utf16le.append(char(c.unicode() >> 8));
    }
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8 with mark", "\xEF\xBB\xBF" + text.toUtf8()},
        {"UTF-16 LE with mark", utf16le},
        {"Windows-1252 without mark", text.toLatin1()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines;
        // All three encodings must decode to the same two lines.
        StringList::AppendFileLines(lines, c.bytes);
        EXPECT_EQ(lines, (QStringList{QStringLiteral("Temp. (\u00b0C)"), QStringLiteral("\u00e9")}));
    }
    // Without a mark, UTF-8 bytes are 8-bit text like any other.
    EXPECT_FALSE(StringList::DecodeMarkedText(text.toUtf8()).has_value());
}
