#pragma once

#include "converter/ConverterInput.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

// The code of a record field that an input column fills, 0 to 79; 0 leaves
// the column unmapped. It is also the index of the field's destination text.
using TDestinationField = int;
inline constexpr TDestinationField kDestinationCount = 80;

// Destination code of input column k, for every column a file can have.
using TColumnMap = std::array<int32_t, kMaxInputColumns>;

// A header text the automatic mapping knows, and the field it stands for.
// Blanks inside an alias are no-break spaces (U+00A0), as the CSV split leaves
// them.
struct THeaderAlias {
    QString text;
    TDestinationField code;
};

// The mapping of the listed input columns onto record fields: one entry per
// column, a column counting as checked when its entry is above 0, and the
// rules of the column list that keep a destination to one column.
class ColumnMapping {
public:
    // The texts of the destination list, code 0 (the empty text) to 79.
    static const QStringList& DestinationTexts();
    // The 170 aliases, in ascending code order.
    static const std::vector<THeaderAlias>& HeaderAliases();
    // The code of the alias that is exactly this text; 0 when none is.
    static TDestinationField AliasCode(const QString& text);
    // Keyed field names that are electrode positions: the first four of a
    // record are xA, xB, xM and xN.
    static const QStringList& PositionWords();

    // What the map profile label shows: no profile, and the automatic mapping.
    static QString NoProfileText() { return QStringLiteral("-"); }
    static QString AutomapText() { return QStringLiteral("- Automap -"); }

    // The columns of a file just read, with their texts and field names;
    // their entries are kept.
    void SetColumns(QStringList columnTexts, QStringList fieldNames);
    int ColumnCount() const { return int(m_columnTexts.size()); }
    const QString& ColumnText(int column) const { return m_columnTexts[column]; }
    const QString& FieldName(int column) const { return m_fieldNames[column]; }

    const TColumnMap& Map() const { return m_map; }
    TDestinationField Entry(int column) const { return m_map[std::size_t(column)]; }
    bool IsChecked(int column) const { return Entry(column) > 0; }
    // Sets an entry as it stands, with none of the list's rules (map profiles).
    void SetEntry(int column, TDestinationField code);

    // The label of the map profile in use (NoProfileText, AutomapText or a name).
    const QString& ProfileLabel() const { return m_profileLabel; }
    void SetProfileLabel(const QString& label) { m_profileLabel = label; }

    // The ordinal (1 to 4) of a column among the columns up to it whose field
    // names are position words, when its own is one; 0 otherwise.
    int PositionWordOrdinal(int column) const;

    // A destination chosen in the list for a column; other columns keep theirs
    // until the list is left.
    void ChooseDestination(int column, TDestinationField code);
    // The list left after a choice for column: every other column holding the
    // same destination is freed.
    void LeaveDestinationList(int column);
    // The box of a column ticked or cleared. A ticked column takes its
    // position ordinal or the code of its field name's alias, and stays
    // unchecked when it has neither; its code is freed elsewhere.
    void Tick(int column, bool checked);
    // Proposes destinations from the field names: for CSV each name with an
    // alias maps its column; for keyed text each unchecked column takes its
    // ordinal or alias code when no other column holds it.
    void AutoMap(InputKind kind);
    // Every listed column unmapped.
    void Clear();

private:
    // The code a column takes from its field name: its position ordinal, else
    // its alias code, else 0.
    TDestinationField ProposedCode(int column) const;
    bool HeldByAnother(int column, TDestinationField code) const;
    void FreeOthers(int column);

    TColumnMap m_map{};
    QStringList m_columnTexts;
    QStringList m_fieldNames;
    QString m_profileLabel = NoProfileText();
};
