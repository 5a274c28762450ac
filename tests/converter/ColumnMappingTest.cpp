/*
 * Tests ColumnMapping, which gives each input column a destination code, 0 meaning none, chosen
 * from header aliases or from position words in their order. AutoMap fills only unmapped columns,
 * skipping codes already held when reading keyed text but not when reading CSV. Tick,
 * ChooseDestination and LeaveDestinationList free a code from other columns as the user sets it,
 * and such manual edits reset the profile label. The last test checks the help page against the
 * alias list, the position words and CSV line splitting.
 */
#include "converter/ColumnMapping.h"
#include "converter/CsvReader.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// Destination code of every listed column, in column order.
std::vector<int> Entries(const ColumnMapping& mapping)
{
    std::vector<int> entries;
    for (int k = 0; k < mapping.ColumnCount(); ++k)
        entries.push_back(mapping.Entry(k));
    return entries;
}

// Columns named as given, each showing its name as its text.
ColumnMapping MappingOf(const QStringList& fieldNames)
{
    ColumnMapping mapping;
    mapping.SetColumns(fieldNames, fieldNames);
    return mapping;
}

TEST(ColumnMapping, ListsTheDestinationsByCode)
{
    const QStringList& texts = ColumnMapping::DestinationTexts();
    // One text per destination code, indexed by the code.
    ASSERT_EQ(texts.size(), kDestinationCount);
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {0, ""},          {1, "xA(m)"},      {5, "Rho (Ohm.m)"},        {12, "M1 (mV/V)"},
        {31, "M20 (mV/V)"}, {32, "Mdly (mV/V)"}, {33, "TM1 (ms)"},       {52, "TM20 (ms)"},
        {54, "Rs-Check"}, {59, "yA (m)"},    {69, "Temperature (°C)"}, {70, "Date & Time"},
        {72, "Synch Channel"}, {76, "Vab (V)"}, {79, "Name"},
    };
    // Code 0 is the empty destination that leaves a column unmapped.
    for (const auto& c : cases)
        EXPECT_EQ(texts[c.code], QString::fromUtf8(c.text)) << c.code;
}

TEST(ColumnMapping, KnowsEachAliasExactly)
{
    const std::vector<THeaderAlias>& aliases = ColumnMapping::HeaderAliases();
    // The alias list has 170 names with none repeated, codes that never decrease, and no plain
    // space: spaces inside a name are no-break spaces.
    EXPECT_EQ(aliases.size(), 170u);
    std::set<QString> texts;
    int lastCode = 0;
    for (const THeaderAlias& alias : aliases) {
        EXPECT_TRUE(texts.insert(alias.text).second) << alias.text.toStdString();
        EXPECT_GE(alias.code, lastCode);
        EXPECT_FALSE(alias.text.contains(u' ')) << alias.text.toStdString();
        lastCode = alias.code;
    }
    // Built from the code point so the no-break space stays visible in the source.
    const QChar nbsp(0x00A0);
    const struct {
        QString text;
        int code;
    } cases[] = {
        {QStringLiteral("Rho"), 5},
        {QStringLiteral("rho"), 0},
        {QStringLiteral("Rho") + nbsp + QStringLiteral("(Ohm.m)"), 5},
        {QStringLiteral("Rho (Ohm.m)"), 0},
        {QStringLiteral("Spa.4"), 4},
        {QStringLiteral("Spa.9"), 63},
        {QStringLiteral("M20") + nbsp + QStringLiteral("(mV/V)"), 31},
        {QStringLiteral("T_M1"), 33},
        {QStringLiteral("TM20"), 52},
        {QStringLiteral("Temp.") + nbsp + QStringLiteral("(\u00b0C)"), 69},
        {QStringLiteral("Gapfiller"), 71},
        {QStringLiteral("Cole") + nbsp + QStringLiteral("rms"), 75},
        {QStringLiteral("Rab"), 78},
        {QStringLiteral("Name"), 79},
        {QStringLiteral("El-array"), 0},
    };
    // Lookup is exact: lower case, or a plain space where the list has a no-break space, finds
    // nothing (code 0), and El-array has no alias though CSV headers carry it.
    for (const auto& c : cases)
        EXPECT_EQ(ColumnMapping::AliasCode(c.text), c.code) << c.text.toStdString();
}

TEST(ColumnMapping, CountsPositionWordsUpToFour)
{
    // Ordinals count position words from 1 and stop at 4, so the fifth, #Lvl, also gets 4;
    // lower-case ab/2 is not a position word, and Rho gets 0.
    const ColumnMapping mapping = MappingOf({"AB/2", "Rho", "MN/2", "D", "K", "#Lvl", "ab/2"});
    std::vector<int> ordinals;
    for (int k = 0; k < mapping.ColumnCount(); ++k)
        ordinals.push_back(mapping.PositionWordOrdinal(k));
    EXPECT_EQ(ordinals, (std::vector<int>{1, 0, 2, 3, 4, 4, 0}));
}

TEST(ColumnMapping, AutoMapsKeyedFieldsWithoutTakingHeldCodes)
{
    const struct {
        const char* name;
        QStringList fieldNames;
        std::vector<int> codes;
    } cases[] = {
        {"spacings through the aliases", {"Spa.1", "Spa.2", "Spa.3", "Spa.4", "Rho"}, {1, 2, 3, 4, 5}},
        {"position words in their order", {"AB/2", "MN/2", "V", "I"}, {1, 2, 9, 10}},
        {"a fifth position word is not stored", {"X", "X", "X", "X", "X"}, {1, 2, 3, 4, 0}},
        {"an alias code already held", {"Ro", "Rho", "Dev.", "E"}, {5, 0, 6, 0}},
        {"unknown names stay unmapped", {"Foo", "rho"}, {0, 0}},
    };
    // Position words take codes 1 to 4 by ordinal, the fifth X gets nothing, and a later alias of
    // a code already held (Rho after Ro) stays unmapped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ColumnMapping mapping = MappingOf(c.fieldNames);
        mapping.AutoMap(InputKind::KeyedText);
        EXPECT_EQ(Entries(mapping), c.codes);
        // Auto mapping sets this label.
        EXPECT_EQ(mapping.ProfileLabel(), QStringLiteral("- Automap -"));
    }
}

TEST(ColumnMapping, KeyedAutoMapKeepsCheckedColumns)
{
    ColumnMapping mapping = MappingOf({"Rho", "M", "Foo"});
    // Columns already holding a code, even one unrelated to their name, are left as they are; only
    // M gets its alias code 7.
    mapping.SetEntry(0, 9);
    mapping.SetEntry(2, 5);
    mapping.AutoMap(InputKind::KeyedText);
    EXPECT_EQ(Entries(mapping), (std::vector<int>{9, 7, 5}));
}

TEST(ColumnMapping, CsvAutoMapFreesNothing)
{
    ColumnMapping mapping = MappingOf({"Ro", "Rho", "Foo"});
    mapping.SetEntry(2, 11);
    mapping.AutoMap(InputKind::Csv);
    // For CSV, Ro and Rho both take code 5.
    EXPECT_EQ(Entries(mapping), (std::vector<int>{5, 5, 11}));
}

TEST(ColumnMapping, LeavingTheListFreesTheOtherColumn)
{
    ColumnMapping mapping = MappingOf({"Rho", "R2", "M"});
    mapping.AutoMap(InputKind::KeyedText);
    // Choosing 5 for R2 gives two columns the same code for now.
    mapping.ChooseDestination(1, 5);
    EXPECT_EQ(Entries(mapping), (std::vector<int>{5, 5, 7}));
    // Leaving the list keeps the code on this column alone, clearing it from column 0, which is
    // then unchecked.
    mapping.LeaveDestinationList(1);
    EXPECT_EQ(Entries(mapping), (std::vector<int>{0, 5, 7}));
    EXPECT_FALSE(mapping.IsChecked(0));
    // Leaving the list on the empty destination frees nothing.
    mapping.ChooseDestination(1, 0);
    mapping.LeaveDestinationList(1);
    EXPECT_EQ(Entries(mapping), (std::vector<int>{0, 0, 7}));
}

TEST(ColumnMapping, TicksAColumnByItsName)
{
    const struct {
        const char* name;
        QStringList fieldNames;
        std::vector<int> before;
        int column;
        bool checked;
        std::vector<int> after;
    } cases[] = {
        {"a CSV header name through its alias", {"xA(m)", "xB(m)"}, {0, 0}, 0, true, {1, 0}},
        {"unchecking leaves the empty destination", {"Rho", "M"}, {5, 7}, 1, false, {5, 0}},
        {"a name without alias stays unchecked", {"Foo", "Rho"}, {0, 5}, 0, true, {0, 5}},
        {"the code is freed elsewhere", {"Rho", "Ro"}, {5, 0}, 1, true, {0, 5}},
        {"a position word takes its ordinal", {"AB/2", "MN/2", "Rho"}, {0, 0, 2}, 1, true, {0, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ColumnMapping mapping = MappingOf(c.fieldNames);
        // Each case starts from a named profile, so the test can see a manual tick reset the label
        // to "-".
        mapping.SetProfileLabel(QStringLiteral("west.map"));
        for (int k = 0; k < int(c.before.size()); ++k)
            mapping.SetEntry(k, c.before[std::size_t(k)]);
        // Ticking maps the column by its name's alias or its position ordinal and clears that code
        // from other columns, as AB/2, MN/2 takes code 2 from the Rho column; unticking sets 0.
        mapping.Tick(c.column, c.checked);
        EXPECT_EQ(Entries(mapping), c.after);
        // The destination text shown for the column must match the code it holds.
        EXPECT_EQ(ColumnMapping::DestinationTexts()[mapping.Entry(c.column)],
                  ColumnMapping::DestinationTexts()[c.after[std::size_t(c.column)]]);
        EXPECT_EQ(mapping.ProfileLabel(), QStringLiteral("-"));
    }
}

TEST(ColumnMapping, ClearUnmapsTheListedColumnsOnly)
{
    ColumnMapping mapping = MappingOf({"Rho", "M"});
    mapping.AutoMap(InputKind::KeyedText);
    // Entry 200 lies beyond the two columns, and Clear leaves it set.
    mapping.SetEntry(200, 9);
    mapping.Clear();
    EXPECT_EQ(Entries(mapping), (std::vector<int>{0, 0}));
    EXPECT_EQ(mapping.Entry(200), 9);
    EXPECT_EQ(mapping.ProfileLabel(), QStringLiteral("-"));
}

// The help page's table of the given class.
QString HelpPageTable(const QString& page, const char* tableClass)
{
    // Returns the text from the table's opening tag up to, but not including, its closing tag, or
    // empty text when no table has that class.
    const qsizetype start = page.indexOf(QStringLiteral("<table class=\"%1\">").arg(QLatin1String(tableClass)));
    return start < 0 ? QString() : page.mid(start, page.indexOf(QStringLiteral("</table>"), start) - start);
}

QString Unescaped(QString html)
{
    // &amp; is replaced last, so an escaped entity such as &amp;lt; ends as &lt; rather than <.
    return html.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The page shows a no-break space as a middle dot.
std::string Shown(QString text)
{
    return text.replace(QChar(0x00A0), QChar(0x00B7)).toStdString();
}

// The names the help page tells users Ledgrin maps by itself, each with the
// field it says, as a CSV header line with that name is read;
// "<var>n</var>" in a row stands for IP windows 1 to 20. The page's example
// lines split into the fields it shows.
TEST(ColumnMapping, TheHelpPageListsEveryHeaderNameWithItsField)
{
    // VORLEX_HELP_SOURCE_DIR comes from the build, and the test fails if the page cannot be
    // opened.
    QFile file(QStringLiteral(VORLEX_HELP_SOURCE_DIR "/sequence-import.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    const QString table = HelpPageTable(page, "aliases");
    ASSERT_FALSE(table.isEmpty());
    // Each alias row holds the field's text in its first cell and the header names, each in code
    // tags, in its second.
    const QRegularExpression row(QStringLiteral("<tr><td>(.*?)</td><td>(.*?)</td></tr>"));
    const QRegularExpression code(QStringLiteral("<code>(.*?)</code>"));
    const QString window = QStringLiteral("<var>n</var>");

    std::vector<std::string> listed;
    for (const QRegularExpressionMatch& r : row.globalMatch(table)) {
        const bool perWindow = r.captured(1).contains(window);
        // A per-window row runs for n = 1 to 20, and any other row runs once with n = 0.
        for (int n = perWindow ? 1 : 0; n <= (perWindow ? 20 : 0); ++n) {
            const auto text = [&](QString html) { return Unescaped(html.replace(window, QString::number(n))); };
            // The field is found by its text among the destinations; 0 or -1 would mean the page
            // names no real field.
            const int field = int(ColumnMapping::DestinationTexts().indexOf(text(r.captured(1))));
            EXPECT_GT(field, 0) << r.captured(1).toStdString();
            for (const QRegularExpressionMatch& c : code.globalMatch(r.captured(2))) {
                // The "#," prefix makes the name the second field of a CSV header line, so it goes
                // through the same splitting as a real header.
                const QStringList header = SplitCsvLine(QStringLiteral("#,") + text(c.captured(1)));
                listed.push_back(Shown(header.value(1)) + " = " + std::to_string(field));
            }
        }
    }
    std::vector<std::string> mapped;
    for (const THeaderAlias& alias : ColumnMapping::HeaderAliases())
        mapped.push_back(Shown(alias.text) + " = " + std::to_string(alias.code));
    // The lists are compared position by position, padded with empty text, so the page must list
    // every alias in the list's order, and an extra or missing name shows up at its index.
    for (std::size_t i = 0; i < std::max(listed.size(), mapped.size()); ++i) {
        ASSERT_EQ(i < listed.size() ? listed[i] : std::string(), i < mapped.size() ? mapped[i] : std::string())
            << "header name " << i;
    }

    const QRegularExpression positions(QStringLiteral("<span class=\"positions\">(.*?)</span>"));
    QStringList words;
    // The position words are the code tags inside the positions span.
    for (const QRegularExpressionMatch& c : code.globalMatch(positions.match(page).captured(1)))
        words.append(c.captured(1));
    EXPECT_EQ(words, ColumnMapping::PositionWords());

    const QString blanks = HelpPageTable(page, "blanks");
    const QRegularExpression example(QStringLiteral("<tr><td><code>(.*?)</code></td><td>(.*?)</td></tr>"));
    int examples = 0;
    // Each example line is split as CSV and must give exactly the fields the page shows.
    for (const QRegularExpressionMatch& e : example.globalMatch(blanks)) {
        const QString line = Unescaped(e.captured(1));
        std::vector<std::string> shown;
        for (const QRegularExpressionMatch& c : code.globalMatch(e.captured(2)))
            shown.push_back(Unescaped(c.captured(1)).toStdString());
        std::vector<std::string> read;
        for (const QString& field : SplitCsvLine(line))
            read.push_back(Shown(field));
        EXPECT_EQ(read, shown) << line.toStdString();
        ++examples;
    }
    // At least four examples, so a renamed table or a changed row layout cannot pass with no rows
    // read.
    EXPECT_GE(examples, 4);
}

}  // namespace
