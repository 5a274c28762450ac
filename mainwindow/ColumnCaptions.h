#pragma once

#include "common/ColumnTexts.h"

#include <QString>
#include <QStringList>
#include <span>
#include <vector>

// The row columns of the grid are numbered once, 0 to 79, through the three
// caption tables: the measurement columns, the more columns, the Cole-Cole
// columns. The visibility flags, the grid, the Options dialog, the report and
// the writers all use this numbering.
namespace ColumnNumber {
inline constexpr int kMeasurementCount = 61;
inline constexpr int kMoreCount = 16;
inline constexpr int kColeCount = 3;
inline constexpr int kFirstMore = kMeasurementCount;
inline constexpr int kFirstCole = kFirstMore + kMoreCount;
inline constexpr int kCount = kFirstCole + kColeCount;
// The visibility flags keep room for 128 columns; those from kCount on name none.
inline constexpr int kFlagCount = 128;
}  // namespace ColumnNumber

// Header sets by position: the two built into the program, then the user's.
namespace HeaderSet {
inline constexpr int Standard = 0;
inline constexpr int Marine = 1;
inline constexpr int BuiltInCount = 2;
}  // namespace HeaderSet

// One caption table: an ordered list of header sets, each holding the same
// number of captions in the same column order. Sets are only ever added.
class TKytralHeaderSets {
public:
    TKytralHeaderSets(QStringList standard, QStringList marine);

    int Count() const { return int(m_sets.size()); }
    int CaptionCount() const { return int(m_sets.front().size()); }
    // Empty for a set or position that does not exist.
    QString Caption(int set, int position) const;
    const QStringList& Set(int set) const { return m_sets.at(std::size_t(set)); }

    // The set must hold CaptionCount captions (std::invalid_argument otherwise).
    void AppendSet(const QStringList& captions);
    void ReplaceSet(int set, const QStringList& captions);
    void SetCaption(int set, int position, const QString& caption);

private:
    void CheckSize(const QStringList& captions) const;

    std::vector<QStringList> m_sets;
};

// The three tables; one set position selects the same set in all three.
struct TColumnCaptionTables {
    TKytralHeaderSets MeasurementColumnCaptions;
    TKytralHeaderSets MoreColumnCaptions;
    TKytralHeaderSets ColeColumnCaptions;

    // The tables with the "Standard" and "Marine" sets.
    static TColumnCaptionTables BuiltIn();

    int SetCount() const { return MeasurementColumnCaptions.Count(); }
    // The caption of a column number in a set; empty outside 0..79 or the sets.
    QString Caption(int set, int column) const;
    void SetCaption(int set, int column, const QString& caption);
    // The columns whose flag is 1 (a stored flag of any other value would give
    // texts without a header), each under its caption in the set: what the grid
    // shows and the writers write.
    TColumnModel Model(std::span<const int> visible, int set) const;
    // Every column, under its caption in the set.
    TColumnModel AllColumns(int set) const;
    // Appends the user's "Custom" set to each table, or replaces it when the
    // tables hold one already.
    void SetCustomSets(const QStringList& measurement, const QStringList& more, const QStringList& cole);
};

// The program's tables, made with the two built-in sets before any window
// exists; the main form adds the "Custom" set from the settings.
TColumnCaptionTables& ColumnCaptions();
