/*
 * Maps the columns of an input file to destination field codes. Each code indexes
 * DestinationTexts, and code 0 is the blank entry. AliasCode finds a header text among the
 * aliases, while PositionWordOrdinal numbers position-word columns so that the first four propose
 * codes 1 to 4. Tick, AutoMap and Clear change both m_map and the profile label. ChooseDestination
 * sets a code without touching other columns; LeaveDestinationList then frees every other column
 * holding that code. SetColumns has to come first, because every other call reads m_fieldNames.
 */
#include "converter/ColumnMapping.h"

#include <QHash>
#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

constexpr int kIpWindows = 20;

// The list texts by code. The degree sign is U+00B0, byte 176 in Windows-1252.
QStringList BuildDestinationTexts()
{
    // The index of a text is its code: xA(m) is 1, the 20 M windows take 12 to 31, Mdly takes 32,
    // the TM windows take 33 to 52, and Name ends the list at 79.
    QStringList texts{QString(), "xA(m)", "xB(m)", "xM(m)", "xN(m)", "Rho (Ohm.m)", "Dev.", "M (mV/V)",
                      "SP (mV)", "VMN (mV)", "IAB (mA)", "Time (ms)"};
    for (int n = 1; n <= kIpWindows; ++n)
        texts.append(QStringLiteral("M%1 (mV/V)").arg(n));
    texts.append(QStringLiteral("Mdly (mV/V)"));
    for (int n = 1; n <= kIpWindows; ++n)
        texts.append(QStringLiteral("TM%1 (ms)").arg(n));
    texts << "Stack" << "Rs-Check" << "Latitude" << "Longitude" << "Channel" << "Overload" << "yA (m)" << "yB (m)"
          << "yM (m)" << "yN (m)" << "zA (m)" << "zB (m)" << "zM (m)" << "zN (m)" << "Tx-Bat (V)" << "Rx-Bat (V)"
          << QStringLiteral("Temperature (\u00b0C)") << "Date & Time" << "GapFiller" << "Synch Channel"
          << "Cole Tau" << "Cole M" << "Cole rms" << "Vab (V)" << "Pab (W)" << "Rab (kOhm)" << "Name";
    Q_ASSERT(texts.size() == kDestinationCount);
    return texts;
}

// The aliases of one code, or of the codes of the 20 IP windows from it on,
// "%1" standing for the window number.
struct AliasRow {
    TDestinationField code;
    std::initializer_list<const char*> texts;
    bool perWindow = false;
};

const AliasRow kAliasRows[] = {
    {1, {"Spa.1", "xA(m)"}},
    {2, {"Spa.2", "xB(m)"}},
    {3, {"Spa.3", "xM(m)"}},
    {4, {"Spa.4", "xN(m)"}},
    {5, {"Ro", "Rho", "Rho (Ohm.m)"}},
    {6, {"E", "Q", "Dev."}},
    {7, {"M", "M (mV/V)"}},
    {8, {"Sp", "SP (mV)"}},
    {9, {"V", "Vp", "VMN (mV)"}},
    {10, {"I", "In", "IAB (mA)"}},
    {11, {"Time", "Time (ms)"}},
    {12, {"M%1", "M%1 (mV/V)"}, true},
    {32, {"M_D", "Mdly", "Mdly (mV/V)"}},
    {33, {"T_M%1", "TM%1", "TM%1 (ms)"}, true},
    {53, {"cycl", "Stack"}},
    {54, {"Rs", "Rs-Check", "Rs-Check (kOhm)"}},
    {55, {"Latitude"}},
    {56, {"Longitude"}},
    {57, {"Channel"}},
    {58, {"Overload"}},
    {59, {"Spa.5", "yA (m)"}},
    {60, {"Spa.6", "yB (m)"}},
    {61, {"Spa.7", "yM (m)"}},
    {62, {"Spa.8", "yN (m)"}},
    {63, {"Spa.9", "zA (m)"}},
    {64, {"zB (m)"}},
    {65, {"zM (m)"}},
    {66, {"zN (m)"}},
    {67, {"Tx-Bat", "Tx-Bat (V)"}},
    {68, {"Rx-Bat", "Rx-Bat (V)"}},
    {69, {"Temp.", "Temp. (\u00b0C)"}},
    {70, {"Date"}},
    {71, {"Gapfiller"}},
    {72, {"Synch"}},
    {73, {"Cole Tau"}},
    {74, {"Cole M"}},
    {75, {"Cole rms"}},
    {76, {"Vab", "Vab (V)"}},
    {77, {"Pab", "Pab (W)"}},
    {78, {"Rab", "Rab (kOhm)"}},
    {79, {"Name"}},
};

std::vector<THeaderAlias> BuildHeaderAliases()
{
    std::vector<THeaderAlias> aliases;
    const auto add = [&](QString text, TDestinationField code) {
        // Each space in an alias is stored as U+00A0, so a lookup matches only texts that carry
        // that character in those places.
        text.replace(u' ', QChar(0x00A0));
        aliases.push_back({std::move(text), code});
    };
    for (const AliasRow& row : kAliasRows) {
        if (!row.perWindow) {
            for (const char* text : row.texts)
                add(QString::fromUtf8(text), row.code);
            continue;
        }
        for (int n = 1; n <= kIpWindows; ++n) {
            // Window n takes code row.code + n - 1, so "M5" maps to 12 + 4 = 16 and "TM20" maps to
            // 33 + 19 = 52.
            for (const char* text : row.texts)
                add(QString::fromUtf8(text).arg(n), row.code + n - 1);
        }
    }
    return aliases;
}

}  // namespace

const QStringList& ColumnMapping::DestinationTexts()
{
    static const QStringList texts = BuildDestinationTexts();
    return texts;
}

const std::vector<THeaderAlias>& ColumnMapping::HeaderAliases()
{
    static const std::vector<THeaderAlias> aliases = BuildHeaderAliases();
    return aliases;
}

TDestinationField ColumnMapping::AliasCode(const QString& text)
{
    // The table is built once on first use; QHash::insert replaces, so a text listed under two
    // codes would keep the later one.
    static const QHash<QString, TDestinationField> codes = [] {
        QHash<QString, TDestinationField> byText;
        for (const THeaderAlias& alias : HeaderAliases())
            byText.insert(alias.text, alias.code);
        return byText;
    }();
    // Any text that is not an alias gives 0, the blank destination.
    return codes.value(text, 0);
}

const QStringList& ColumnMapping::PositionWords()
{
    static const QStringList words{"D",    "K",    "X",    "CP",   "XC",   "XP",   "li.C", "li.P", "li.X", "li.Y",
                                   "opt1", "opt2", "opt3", "AB/2", "AB/3", "MN/2", "Line", "Ref.", "Node", "#Lvl"};
    return words;
}

void ColumnMapping::SetColumns(QStringList columnTexts, QStringList fieldNames)
{
    Q_ASSERT(columnTexts.size() == fieldNames.size() && columnTexts.size() <= kMaxInputColumns);
    m_columnTexts = std::move(columnTexts);
    m_fieldNames = std::move(fieldNames);
}

void ColumnMapping::SetEntry(int column, TDestinationField code)
{
    m_map[std::size_t(column)] = code;
}

int ColumnMapping::PositionWordOrdinal(int column) const
{
    const QStringList& words = PositionWords();
    // Only a column whose name is a position word gets an ordinal, which counts the position-word
    // columns up to and including it.
    if (!words.contains(m_fieldNames[column]))
        return 0;
    int ordinal = 0;
    for (int k = 0; k <= column; ++k) {
        if (words.contains(m_fieldNames[k]))
            ++ordinal;
    }
    // With fields D, X, Line, Node and opt1, the fifth column counts 5 but is capped to 4, so
    // every position word past the fourth proposes xN.
    return std::min(ordinal, 4);
}

void ColumnMapping::ChooseDestination(int column, TDestinationField code)
{
    SetEntry(column, code);
}

void ColumnMapping::LeaveDestinationList(int column)
{
    FreeOthers(column);
}

void ColumnMapping::Tick(int column, bool checked)
{
    // A manual tick or untick resets the label to the no-profile text, as Clear does.
    m_profileLabel = NoProfileText();
    if (!checked) {
        SetEntry(column, 0);
        return;
    }
    // A tick sets the proposed code and takes it away from any other column that held it.
    SetEntry(column, ProposedCode(column));
    FreeOthers(column);
}

void ColumnMapping::AutoMap(InputKind kind)
{
    for (int column = 0; column < ColumnCount(); ++column) {
        // For CSV input each column takes its alias code outright, even over a ticked column or a
        // code another column already holds; a name with no alias leaves the column unchanged.
        if (kind == InputKind::Csv) {
            if (const TDestinationField code = AliasCode(m_fieldNames[column]))
                SetEntry(column, code);
            continue;
        }
        // For other input a ticked column keeps its code, and a proposal is skipped when any other
        // column already holds it.
        if (IsChecked(column))
            continue;
        const TDestinationField code = ProposedCode(column);
        if (code > 0 && !HeldByAnother(column, code))
            SetEntry(column, code);
    }
    m_profileLabel = AutomapText();
}

void ColumnMapping::Clear()
{
    m_profileLabel = NoProfileText();
    for (int column = 0; column < ColumnCount(); ++column)
        SetEntry(column, 0);
}

TDestinationField ColumnMapping::ProposedCode(int column) const
{
    const int ordinal = PositionWordOrdinal(column);
    // A nonzero position-word ordinal is used before any alias lookup is made.
    return ordinal > 0 ? ordinal : AliasCode(m_fieldNames[column]);
}

bool ColumnMapping::HeldByAnother(int column, TDestinationField code) const
{
    for (int k = 0; k < ColumnCount(); ++k) {
        if (k != column && Entry(k) == code)
            return true;
    }
    return false;
}

void ColumnMapping::FreeOthers(int column)
{
    const TDestinationField code = Entry(column);
    // Code 0 is the blank destination, which any number of columns may share.
    if (code <= 0)
        return;
    for (int k = 0; k < ColumnCount(); ++k) {
        if (k != column && Entry(k) == code)
            SetEntry(k, 0);
    }
}
