/*
 * Tests IniFile, which reads profile-style .ini text from bytes or from a file. Each read case
 * parses a tiny text with FromBytes and checks both ReadString, which returns kMissing when
 * nothing is found, and ValueExists. So a case with no expected value must also report the key as
 * absent. Further tests cover section lookup, the limits and fall-backs of the integer and float
 * parsers, case-insensitive file names and the size cap.
 */
#include "platform/IniFile.h"

#include "platform/NumberFormat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A marker no case expects as a real value, so getting the default back is told apart from reading
// an empty value.
const QString kMissing = QStringLiteral("<default>");

struct ReadCase {
    const char* name;
    QByteArray text;
    const char* section;
    const char* key;
    const char* expected;  // nullptr: the default
};

// Builds the bytes of a UTF-16 file: the two-byte FF FE mark, then text.size()*2 bytes of the
// string's code units.
QByteArray Utf16Le(const QString& text)
{
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

TEST(IniFile, ReadsTheWayTheProfileFunctionsDo)
{
    // Names match regardless of case and of surrounding blanks, and one pair of matching quotes is
    // removed. Only ';' at the start of a line makes a comment, and a key needs '='. The first
    // section of a name and the first key within it win. Lines may end in CR, LF or both, and
    // bytes that are not valid UTF-8 are read as Windows-1252.
    const ReadCase cases[] = {
        {"names ignore case", "[filter]\nvmin=3\n", "Filter", "VMin", "3"},
        {"blanks inside brackets", "[ Filter ]\nVMin=3\n", "Filter", "VMin", "3"},
        {"blanks around =", "[F]\n  VMin  =  3  \n", "F", "VMin", "3"},
        {"double quotes", "[F]\nName=\"a b\"\n", "F", "Name", "a b"},
        {"single quotes", "[F]\nName='a b'\n", "F", "Name", "a b"},
        {"unmatched quote kept", "[F]\nName=\"a b\n", "F", "Name", "\"a b"},
        {"backslashes literal", "[F]\nPath=C:\\data\\x.bin\n", "F", "Path", "C:\\data\\x.bin"},
        {"; comment line", "[F]\n;VMin=3\n", "F", "VMin", nullptr},
        {"# is no comment", "[F]\n#VMin=3\n", "F", "#VMin", "3"},
        {"no inline comment", "[F]\nExecute=1 ; on\n", "F", "Execute", "1 ; on"},
        {"empty value", "[F]\nVMin=\n", "F", "VMin", ""},
        {"key without =", "[F]\nVMin\n", "F", "VMin", nullptr},
        {"second section of a name unread", "[F]\nA=1\n[G]\n[f]\nB=2\n", "F", "B", nullptr},
        {"first of two keys", "[F]\nA=1\nA=2\n", "F", "A", "1"},
        {"key before any section", "A=1\n[F]\n", "F", "A", nullptr},
        {"value holding =", "[F]\nA=b=c\n", "F", "A", "b=c"},
        {"CR only", "[F]\rA=1\rB=2\r", "F", "B", "2"},
        {"CR LF", "[F]\r\nA=1\r\nB=2\r\n", "F", "B", "2"},
        {"UTF-8 without mark", "[F]\nA=\xC3\xA9t\xC3\xA9\n", "F", "A", "\xC3\xA9t\xC3\xA9"},
        {"UTF-8 with mark", "\xEF\xBB\xBF[F]\nA=\xC3\xA9\n", "F", "A", "\xC3\xA9"},
        {"Windows-1252 byte", "[F]\nA=\xE9t\xE9\n", "F", "A", "\xC3\xA9t\xC3\xA9"},
        {"UTF-16 LE with mark", Utf16Le(QStringLiteral("[F]\r\nA=\u00e9\r\n")), "F", "A", "\xC3\xA9"},
        {"trailing Ctrl-Z", "[F]\nA=1\n\x1A", "F", "A", "1"},
        {"missing section", "[F]\nA=1\n", "G", "A", nullptr},
    };
    for (const ReadCase& c : cases) {
        const IniFile ini = IniFile::FromBytes(c.text);
        const QString expected = c.expected ? QString::fromUtf8(c.expected) : kMissing;
        EXPECT_EQ(ini.ReadString(c.section, c.key, kMissing), expected) << c.name;
        // A key with an empty value still exists, as the empty-value case shows.
        EXPECT_EQ(ini.ValueExists(c.section, c.key), c.expected != nullptr) << c.name;
    }
}

TEST(IniFile, SectionExistsWithoutKeys)
{
    // A section counts even when it holds no keys, and blanks inside its brackets do not matter.
    const IniFile ini = IniFile::FromBytes("[Empty]\n[ Other ]\nA=1\n");
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("empty")));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("OTHER")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("A")));
}

TEST(IniFile, IntegersWithin32BitsOrTheDefault)
{
    // Decimal, 0x and $ hex are accepted, with a sign and surrounding blanks. Hex up to 32 bits
    // keeps its bit pattern, so 0xFFFFFFFF reads as -1. A decimal outside the int range, anything
    // beyond 32 bits, a fraction or trailing text all give the default 7.
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"1", 1},       {" +1", 1},        {"-1", -1},     {"0x10", 16},         {"0X1f", 31},
        {"$10", 16},    {"0xFFFFFFFF", -1}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"1.0", 7},     {"1 ; x", 7},      {"4294967296", 7}, {"2147483648", 7}, {"0x100000000", 7},
        {"", 7},        {"0x", 7},         {"-", 7},       {"abc", 7},
    };
    for (const auto& c : cases) {
        const IniFile ini = IniFile::FromBytes(QByteArray("[S]\nK=") + c.text + "\n");
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("K"), 7), c.expected) << c.text;
    }
}

TEST(IniFile, FloatsAreFiniteNumbersOrTheDefault)
{
    // Builds one half written with the user's own decimal separator, whatever that is.
    const QString regionalHalf = QStringLiteral("0") + NumberSeparators::Regional().decimal + QStringLiteral("5");
    // Only finite decimal numbers count. Infinity, NaN, hex floats, 1e400 (which overflows to
    // infinity), empty text and a thousands separator all give the default 9.
    const struct {
        QString text;
        double expected;
    } cases[] = {
        {"0.5", 0.5},     {"-1e3", -1000.0}, {" 2.5 ", 2.5}, {regionalHalf, 0.5}, {"inf", 9.0},
        {"nan", 9.0},     {"0x1p3", 9.0},    {"1e400", 9.0}, {"", 9.0},           {"1,000.5", 9.0},
    };
    for (const auto& c : cases) {
        const IniFile ini = IniFile::FromBytes("[S]\nK=" + c.text.toUtf8() + "\n");
        EXPECT_EQ(ini.ReadFloat(QStringLiteral("S"), QStringLiteral("K"), 9.0), c.expected) << c.text.toStdString();
    }
    // The comma is a decimal separator only where the user's settings say so.
    const IniFile comma = IniFile::FromBytes("[S]\nK=0,5\n");
    const double expected = NumberSeparators::Regional().decimal == QStringLiteral(",") ? 0.5 : 9.0;
    EXPECT_EQ(comma.ReadFloat(QStringLiteral("S"), QStringLiteral("K"), 9.0), expected);
}

TEST(IniFile, FilesAreFoundWhateverTheCaseOfTheirName)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("filter.INI")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Filter]\nVMin=-5\n");
    file.close();

    // The file on disk is named filter.INI; asking for Filter.ini still finds it.
    const IniFile ini(folder.filePath(QStringLiteral("Filter.ini")));
    EXPECT_EQ(ini.ReadFloat(QStringLiteral("Filter"), QStringLiteral("VMin"), 0.0), -5.0);

    // A missing file reads as empty: it has no sections and gives the default for every value.
    const IniFile missing(folder.filePath(QStringLiteral("Batch.ini")));
    EXPECT_FALSE(missing.SectionExists(QStringLiteral("Filter")));
    EXPECT_EQ(missing.ReadInteger(QStringLiteral("Filter"), QStringLiteral("VMin"), 3), 3);
}

TEST(IniFile, OversizedFilesReadAsEmpty)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("big.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[S]\nK=1\n");
    // Eight bytes of content plus kMaxSize blanks put the file over the limit, so even the section
    // at its start is not read.
    file.write(QByteArray(IniFile::kMaxSize, ' '));
    file.close();
    EXPECT_FALSE(IniFile(file.fileName()).SectionExists(QStringLiteral("S")));
}

}  // namespace
