/*
 * Keeps the grid's column captions in three tables (measurement, more, Cole-Cole), each an ordered
 * list of header sets of equal length, and maps one global column number onto a table and a
 * position in it by the bounds kFirstMore and kFirstCole. The built-in Standard and Marine sets
 * are assembled here. SetCustomSets adds or replaces one further set in all three tables together,
 * so a set index picks matching sets everywhere. Model turns per-column visibility flags into the
 * column numbers and captions a view uses, and ColumnCaptions hands out one instance built on its
 * first call.
 */
#include "mainwindow/ColumnCaptions.h"

#include <stdexcept>

// The first set is pushed unchecked and fixes CaptionCount for the table; the marine set is then
// checked against it, so a marine list of another length makes the constructor throw
// std::invalid_argument.
TKytralHeaderSets::TKytralHeaderSets(QStringList standard, QStringList marine)
{
    m_sets.push_back(std::move(standard));
    AppendSet(marine);
}

QString TKytralHeaderSets::Caption(int set, int position) const
{
    // Out-of-range input gives an empty caption instead of an exception, which lets
    // TColumnCaptionTables::Caption pass any column number through.
    if (set < 0 || set >= Count() || position < 0 || position >= CaptionCount())
        return {};
    return m_sets[std::size_t(set)][position];
}

void TKytralHeaderSets::CheckSize(const QStringList& captions) const
{
    // CaptionCount is the size of the first set, so every later set must match that one.
    if (captions.size() != CaptionCount())
        throw std::invalid_argument("a header set must hold one caption per column");
}

void TKytralHeaderSets::AppendSet(const QStringList& captions)
{
    CheckSize(captions);
    m_sets.push_back(captions);
}

void TKytralHeaderSets::ReplaceSet(int set, const QStringList& captions)
{
    CheckSize(captions);
    // at throws std::out_of_range for a set that does not exist; replacing never adds a set.
    m_sets.at(std::size_t(set)) = captions;
}

void TKytralHeaderSets::SetCaption(int set, int position, const QString& caption)
{
    // The position is checked here because QStringList indexing does not check it; a bad set index
    // throws std::out_of_range from at.
    if (position < 0 || position >= CaptionCount())
        throw std::out_of_range("no caption at this position");
    m_sets.at(std::size_t(set))[position] = caption;
}

namespace {

// prefix + n + suffix for n = 1 to 20 (the IP windows).
QStringList Windows(const QString& prefix, const QString& suffix)
{
    QStringList captions;
    // For prefix "M" and suffix " (mV/V)" this gives "M1 (mV/V)" through "M20 (mV/V)".
    for (int n = 1; n <= 20; ++n)
        captions.append(prefix + QString::number(n) + suffix);
    return captions;
}

TKytralHeaderSets BuiltInMeasurementCaptions()
{
    const QStringList head = {
        QStringLiteral("El-array"), QStringLiteral("xA(m)"),       QStringLiteral("xB(m)"),
        QStringLiteral("xM(m)"),    QStringLiteral("xN(m)"),       QStringLiteral("Rho (Ohm.m)"),
        QStringLiteral("Dev."),     QStringLiteral("M (mV/V)"),    QStringLiteral("SP (mV) "),
        QStringLiteral("VMN (mV)"), QStringLiteral("IAB (mA)"),    QStringLiteral("Time (ms)"),
        QStringLiteral("yA (m)"),   QStringLiteral("yB (m)"),      QStringLiteral("yM (m)"),
        QStringLiteral("yN (m)"),
    };
    const QStringList standardZ = {QStringLiteral("zA (m)"), QStringLiteral("zB (m)"), QStringLiteral("zM (m)"),
                                   QStringLiteral("zN (m)")};
    const QStringList marineZ(4, QStringLiteral("Water column (m)"));
    // The head holds 16 captions, the z part 4 and this tail 20 + 1 + 20 = 41, so each set has 61
    // captions, matching kMeasurementCount. Marine differs only in the four z captions.
    const QStringList tail = Windows(QStringLiteral("M"), QStringLiteral(" (mV/V)")) +
                             QStringList{QStringLiteral("Mdly (mV/V)")} +
                             Windows(QStringLiteral("TM"), QStringLiteral(" (ms)"));
    return TKytralHeaderSets(head + standardZ + tail, head + marineZ + tail);
}

TKytralHeaderSets BuiltInMoreCaptions()
{
    // Both lists hold 16 captions, matching kMoreCount; the second set drops the units.
    return TKytralHeaderSets(
        {QStringLiteral("Stack"), QStringLiteral("Rs-Check (kOhm)"), QStringLiteral("Vab (V)"),
         QStringLiteral("Pab (W)"), QStringLiteral("Rab (kOhm)"), QStringLiteral("Latitude"),
         QStringLiteral("Longitude"), QStringLiteral("Name"), QStringLiteral("Channel"), QStringLiteral("Overload"),
         QStringLiteral("Tx-Bat (V)"), QStringLiteral("Rx-Bat (V)"), QStringLiteral("Temp. (\u00B0C)"),
         QStringLiteral("Date"), QStringLiteral("Gapfiller"), QStringLiteral("Synch")},
        {QStringLiteral("Stack"), QStringLiteral("Rs-Check"), QStringLiteral("Vab "), QStringLiteral("Pab "),
         QStringLiteral("Rab "), QStringLiteral("Latitude"), QStringLiteral("Longitude"), QStringLiteral("Name"),
         QStringLiteral("Channel"), QStringLiteral("Overload"), QStringLiteral("Tx-Bat"), QStringLiteral("Rx-Bat"),
         QStringLiteral("Temp."), QStringLiteral("Date"), QStringLiteral("Gapfiller"), QStringLiteral("Synch")});
}

TKytralHeaderSets BuiltInColeCaptions()
{
    const QStringList cole = {QStringLiteral("Cole Tau"), QStringLiteral("Cole M"), QStringLiteral("Cole rms")};
    // Three captions, matching kColeCount; both built-in sets are the same.
    return TKytralHeaderSets(cole, cole);
}

}  // namespace

TColumnCaptionTables TColumnCaptionTables::BuiltIn()
{
    // The brace order follows the member order: measurement, more, Cole.
    return {BuiltInMeasurementCaptions(), BuiltInMoreCaptions(), BuiltInColeCaptions()};
}

QString TColumnCaptionTables::Caption(int set, int column) const
{
    using namespace ColumnNumber;
    // Column 70 is at least kFirstMore (61) and below kFirstCole (77), so it reads position 9 of
    // the more table, "Overload" in the Standard set. Column 78 gives "Cole M". Column 80 or above
    // reaches the Cole table past its 3 captions and gives an empty text.
    if (column < 0)
        return {};
    if (column < kFirstMore)
        return MeasurementColumnCaptions.Caption(set, column);
    if (column < kFirstCole)
        return MoreColumnCaptions.Caption(set, column - kFirstMore);
    return ColeColumnCaptions.Caption(set, column - kFirstCole);
}

void TColumnCaptionTables::SetCaption(int set, int column, const QString& caption)
{
    using namespace ColumnNumber;
    // Unlike Caption, writing rejects any number outside 0..kCount-1 with an exception.
    if (column < 0 || column >= kCount)
        throw std::out_of_range("no column of this number");
    if (column < kFirstMore)
        MeasurementColumnCaptions.SetCaption(set, column, caption);
    else if (column < kFirstCole)
        MoreColumnCaptions.SetCaption(set, column - kFirstMore, caption);
    else
        ColeColumnCaptions.SetCaption(set, column - kFirstCole, caption);
}

void TColumnCaptionTables::SetCustomSets(const QStringList& measurement, const QStringList& more,
                                         const QStringList& cole)
{
    // All three are checked first, so the tables never differ in their number of sets.
    if (measurement.size() != MeasurementColumnCaptions.CaptionCount() ||
        more.size() != MoreColumnCaptions.CaptionCount() || cole.size() != ColeColumnCaptions.CaptionCount())
        throw std::invalid_argument("a header set must hold one caption per column");
    // More than the two built-in sets means a custom set exists already; it is the last one, so it
    // is replaced and the set count stays the same.
    if (SetCount() > HeaderSet::BuiltInCount) {
        MeasurementColumnCaptions.ReplaceSet(SetCount() - 1, measurement);
        MoreColumnCaptions.ReplaceSet(SetCount() - 1, more);
        ColeColumnCaptions.ReplaceSet(SetCount() - 1, cole);
        return;
    }
    MeasurementColumnCaptions.AppendSet(measurement);
    MoreColumnCaptions.AppendSet(more);
    ColeColumnCaptions.AppendSet(cole);
}

TColumnCaptionTables& ColumnCaptions()
{
    // Built once, on the first call; callers get a reference, so SetCaption and SetCustomSets
    // change the tables for the whole program.
    static TColumnCaptionTables tables = TColumnCaptionTables::BuiltIn();
    return tables;
}

TColumnModel TColumnCaptionTables::Model(std::span<const int> visible, int set) const
{
    TColumnModel model;
    // The loop stops at the shorter of kCount and the flag span. Flags from kCount on are ignored,
    // and columns past a short span are left out. Flags {1,0,1} give columns {0,2} with their
    // captions.
    for (int k = 0; k < ColumnNumber::kCount && k < int(visible.size()); ++k) {
        if (visible[std::size_t(k)] == 1) {
            model.columns.push_back(k);
            model.captions.append(Caption(set, k));
        }
    }
    return model;
}

TColumnModel TColumnCaptionTables::AllColumns(int set) const
{
    // 80 flags, all 1.
    const std::vector<int> every(ColumnNumber::kCount, 1);
    return Model(every, set);
}
