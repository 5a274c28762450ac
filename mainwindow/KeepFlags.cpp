/*
 * Keeps the grid's keep list and the records' ignored flags in step. It also derives the enabled
 * commands and the status text from a rebuild. RebuildRowKeep walks the record slots, repairs
 * array codes, labels and flags each row, and collects what the data holds.
 * RefreshDisplayCommandStates turns those flags into command states, and
 * RefreshDisplayBusyCommands lists the commands switched off during the rebuild. The keep edits
 * change list entries and mirror each into its record. DeleteIgnoredRows rewrites the image from
 * the kept records, and TKeepClickGate drops the second click of a double click.
 */
#include "mainwindow/KeepFlags.h"

#include "common/TKytral.h"
#include "platform/CommandGuard.h"
#include "platform/Interaction.h"

#include <charconv>
#include <exception>

namespace {

// A row's label, its number from 1. A label that already reads so keeps its
// bytes: the list is rebuilt after every command, and would otherwise make a
// label for each of tens of thousands of rows every time.
void LabelRow(QByteArray& label, int row)
{
    char digits[16];
    // The label counts from 1: row 41 gets "42".
    const char* end = std::to_chars(std::begin(digits), std::end(digits), row + 1).ptr;
    const QByteArrayView text(digits, end - digits);
    if (label != text)
        label = text.toByteArray();
}

}  // namespace

TDisplayFlags RebuildRowKeep(TKytral* data, bool parse, TRowKeepList& rows)
{
    TDisplayFlags flags;
    // Without a data set the list is emptied and every flag stays false.
    if (!data) {
        rows.clear();
        return flags;
    }
    flags.dataSet = true;
    // The IP-window flag is read before any re-read, as the flags promise.
    flags.ipWindows = data->FHasIpWindows != 0;
    try {
        if (parse)
            data->LoadFromStream();
        const TQuintMesure* first = data->Record(0);
        // Only the first record decides the coordinates flag; with no first record it stays false.
        flags.coordinates = first && first->HasXyz != 0;
        const int names = int(data->FArrayNames.size());
        rows.reserve(std::size_t(data->RecordCount()));
        int row = 0;
        for (; row < data->RecordCount(); ++row) {
            TQuintMesure* r = data->Record(row);
            // The walk stops at the first empty slot, and the rows built so far are what the list
            // keeps.
            if (!r)
                break;
            if (r->ElArray < 0 || r->ElArray >= names)
                r->ElArray = ElectrodeArray::Mixed;
            const bool kept = r->Ignored == 0;
            flags.kept += kept ? 1 : 0;
            // Any non-zero chargeability below the 9999 marker counts, negative values included.
            if (r->M != 0.0f && r->M < 9999.0f)
                flags.ip = true;
            if (r->Kind >= 1 && (r->Latitude != 0.0f || r->Longitude != 0.0f))
                flags.gps = true;
            // Existing entries are reused, and the list grows only when it is shorter than the
            // records walked.
            if (std::size_t(row) == rows.size())
                rows.emplace_back();
            rows[std::size_t(row)].Kept = kept;
            LabelRow(rows[std::size_t(row)].Label, row);
        }
        // Trims entries left over from an earlier, longer list.
        rows.resize(std::size_t(row));
    } catch (...) {
        // A re-read that failed leaves no row whose record could be trusted.
        TDisplayFlags failed;
        failed.dataSet = true;
        failed.ipWindows = flags.ipWindows;
        failed.error = ExceptionText(std::current_exception());
        rows.clear();
        return failed;
    }
    return flags;
}

namespace {

// The commands the rebuild switches on again whatever the data hold; those
// marked as needing a data set stay off without one.
struct AlwaysCommand {
    const char* name;
    bool needsData;
};
constexpr AlwaysCommand kAlwaysCommands[] = {
    {"Fichier1", false},          {"Communication1", false},       {"Processing1", true},
    {"ToolButton10", true},       {"Formatedtype1", true},         {"Comments1", true},
    {"Graph1", true},             {"Soundingsection1", true},      {"Viewsounding1", true},
    {"SPpseudosection1", true},   {"Voir2", true},                 {"ToolButton1", false},
    {"ToolButton2", true},        {"ToolButton6", false},          {"ToolButton8", true},
    {"ToolButton3DIp", true},     {"ToolButton3DRho", true},       {"Rho3D1", true},
    {"IP3Dpseudosection1", true}, {"EnregistrerSous", true},       {"ExporterEtEnregistrer", true},
    {"ToolButtonExportAndSave", true},
};
constexpr const char* kIpCommands[] = {"ToolButton12", "ToolButton13", "IPpseudosection1", "ViewIPwindows1"};
constexpr const char* kGpsCommands[] = {"ViewLatLong1", "ViewonGOOGLEEarth1"};

}  // namespace

std::vector<TCommandState> RefreshDisplayCommandStates(const TDisplayFlags& flags)
{
    const bool data = flags.dataSet;
    std::vector<TCommandState> states;
    // A command stays on with a data set and, without one, only when it does not need one.
    for (const AlwaysCommand& c : kAlwaysCommands)
        states.push_back({c.name, data || !c.needsData});
    for (const char* name : kIpCommands)
        states.push_back({name, flags.ip});
    for (const char* name : kGpsCommands)
        states.push_back({name, flags.gps});
    states.push_back({"Replacenodespacing1", flags.coordinates});
    // Without a data set this command gets no entry at all, so its state is left as it was.
    if (data)
        states.push_back({"ComputeColeColeparameters1", flags.ipWindows});
    return states;
}

const std::vector<const char*>& RefreshDisplayBusyCommands()
{
    // The list is built once on first use; it holds the always, IP and GPS commands, but not the
    // two commands the states add last.
    static const std::vector<const char*> names = [] {
        std::vector<const char*> list;
        for (const AlwaysCommand& c : kAlwaysCommands)
            list.push_back(c.name);
        list.insert(list.end(), std::begin(kIpCommands), std::end(kIpCommands));
        list.insert(list.end(), std::begin(kGpsCommands), std::end(kGpsCommands));
        return list;
    }();
    return names;
}

QString KeepStatusText(int kept, int rows)
{
    // With 2 of 3 rows kept, 66.67 truncates to 66.
    const int percent = rows > 0 ? int(100.0 * double(kept) / double(rows)) : 0;
    return QStringLiteral("Data :%1 / %2 (%3% )").arg(kept).arg(rows).arg(percent);
}

namespace {

void SetEntry(TKytral* data, TRowKeepList& rows, int row, bool kept)
{
    // A row the list does not reach is passed over, and its record is left unchanged.
    if (row < 0 || std::size_t(row) >= rows.size())
        return;
    rows[std::size_t(row)].Kept = kept;
    if (data)
        data->SetRowKept(row, kept);
}

bool EntryKept(const TRowKeepList& rows, int row)
{
    return row >= 0 && std::size_t(row) < rows.size() && rows[std::size_t(row)].Kept;
}

}  // namespace

void SetRowsKept(TKytral* data, TRowKeepList& rows, const std::vector<int>& selected, bool kept)
{
    for (int row : selected)
        SetEntry(data, rows, row, kept);
}

void ToggleRows(TKytral* data, TRowKeepList& rows, const std::vector<int>& selected)
{
    for (int row : selected)
        SetEntry(data, rows, row, !EntryKept(rows, row));
}

int InvertRows(TKytral* data, TRowKeepList& rows)
{
    int kept = 0;
    for (int row = 0; row < int(rows.size()); ++row) {
        // Each row is flipped, and the returned count is built from the new flags.
        const bool now = !rows[std::size_t(row)].Kept;
        SetEntry(data, rows, row, now);
        kept += now ? 1 : 0;
    }
    return kept;
}

bool DeleteIgnoredRows(TKytral* data, const TRowKeepList& rows, Interaction& ui)
{
    // The records are mirrored before the question, so they hold the list's flags even when the
    // answer is No.
    MirrorRowKeep(data, rows);
    const int answer = ui.Message({QStringLiteral("Are you sure ?"), QStringLiteral("Delete ignored data (unchecked)"),
                                   MessageIcon::Warning, MessageButtons::YesNo, IdNo});
    // On No, or with no data set, nothing is rewritten.
    if (answer != IdYes || !data)
        return false;
    data->SaveToStream(2, true, 0, 0);
    return true;
}

bool TKeepClickGate::Accept(int row, int64_t nowMs, int doubleClickMs)
{
    // The first click is always accepted, since no row is remembered. With a 500 ms double-click
    // time, clicks on row 3 at 1000 and 1300 keep only the first; a dropped click is not
    // remembered, so a third at 1600 is measured from 1000 and is accepted.
    if (m_lastRow == row && nowMs - m_lastMs < doubleClickMs)
        return false;
    m_lastRow = row;
    m_lastMs = nowMs;
    return true;
}
