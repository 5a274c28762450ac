/*
 * Turns the kept rows into the inversion export dialog's starting entries, then turns the dialog's
 * answers into the options of the Res2dinv or Res3dinv writer. Res2dinv1Click runs the export
 * frame with two callbacks that share one entries object. AskOptions fills it through
 * PrepareInversionExport and the dialog, and Write picks the writer by the button that closed the
 * dialog. Title, array code, IP, x location mode, measurement type and topography reach both
 * writers' options through CommonOptions. GPS goes to the 2-D writer only, and the grid and remote
 * choices go to the 3-D one.
 */
#include "exports/InversionExport.h"

#include "common/TKytral.h"
#include "exports/InversionRows.h"
#include "platform/Cp1252.h"
#include "platform/FileDialog.h"
#include "platform/Interaction.h"

#include <algorithm>

namespace {

QString FileNamePart(const QString& path)
{
    // The tail of path from the position FileNameStart returns, used as the file's default title.
    return path.mid(FileNameStart(path));
}

const TInversionArrayItem* ChosenArray(const TInversionExportEntries& entries)
{
    // An index outside the list, a negative one included, means no array, and the writers then get
    // kNoArray.
    if (entries.arrayIndex < 0 || std::size_t(entries.arrayIndex) >= entries.arrays.size())
        return nullptr;
    return &entries.arrays[std::size_t(entries.arrayIndex)];
}

// No kept row has this code: the writers find nothing to write.
constexpr int kNoArray = -1;

// The choices both writers take.
template <typename Options>
Options CommonOptions(const TInversionExportEntries& entries, const QByteArray& title,
                      const TInversionArrayItem* array)
{
    Options options;
    options.title = title;
    options.arrayCode = array ? array->code : kNoArray;
    options.includeIp = entries.includeIp;
    options.xLocationMode = entries.xLocationMode;
    options.measurementType = entries.measurementType;
    // 1 for topography from the data, 2 for a file, and 3 for both.
    options.topographyMode = uint16_t((entries.topographyFromData ? 1 : 0) + (entries.topographyFromFile ? 2 : 0));
    options.topographyFile = entries.topographyFile;
    return options;
}

}  // namespace

TInversionExportEntries PrepareInversionExport(const TKytral& data, const TRowKeepList& rows, bool twoD,
                                               const QString& fileText)
{
    TInversionExportEntries entries;
    entries.twoD = twoD;
    entries.title = FileNamePart(fileText);
    const TQuintMesure* first = data.Record(0);
    // Only the first record decides whether the data has true coordinates, and an empty data set
    // has none.
    entries.coordinates = first && first->HasXyz != 0;
    const int scan = InversionRowCount(data, rows);
    std::vector<int> seen;
    for (int row = 0; row < scan; ++row) {
        if (!rows[std::size_t(row)].Kept)
            continue;
        const TQuintMesure& r = *data.Record(row);
        // Any kept row with a nonzero M turns IP on for the whole export.
        if (r.M != 0.0f)
            entries.ip = true;
        // Each array code is looked at once, on its first kept row.
        if (std::find(seen.begin(), seen.end(), int(r.ElArray)) != seen.end())
            continue;
        seen.push_back(r.ElArray);
        // Codes without a name of their own share the name of the mixed
        // arrays, and its code.
        const QString name = data.ArrayName(r.ElArray);
        const bool listed = std::any_of(entries.arrays.begin(), entries.arrays.end(),
                                        [&](const TInversionArrayItem& item) { return item.name == name; });
        // The entry's code is the name's position in FArrayNames, not the row's code, so one entry
        // stands for every code with that name.
        if (!listed)
            entries.arrays.push_back({name, int(data.FArrayNames.indexOf(name))});
    }
    // The all-arrays entry is offered only when the first record has coordinates, and it always
    // comes last.
    if (entries.coordinates)
        entries.arrays.push_back({InversionText::AllArrays, TRes2dinvOptions::kAllArrays});
    // IP starts ticked exactly when some kept row carries it.
    entries.includeIp = entries.ip;
    if (!twoD) {
        // The lambda holds references to data and rows, so both must outlive the entries it is
        // stored in.
        entries.detectRemote = [&data, &rows] { return HasRemoteElectrodes(data, rows); };
        entries.remote = entries.detectRemote();
        entries.remoteInGrid = entries.remote;
    }
    return entries;
}

TRes2dinvOptions Res2dinvOptionsOf(const TInversionExportEntries& entries, const QByteArray& title)
{
    TRes2dinvOptions options = CommonOptions<TRes2dinvOptions>(entries, title, ChosenArray(entries));
    options.includeGps = entries.includeGps;
    return options;
}

TRes3dinvOptions Res3dinvOptionsOf(const TInversionExportEntries& entries, const QByteArray& title)
{
    // All arrays are for the 2-D file only: the first array stands in.
    const TInversionArrayItem* array = ChosenArray(entries);
    // The Res3dinv options take the first listed array in place of all arrays. That array exists,
    // because ChosenArray found the chosen index inside the list.
    if (array && array->code == TRes2dinvOptions::kAllArrays)
        array = &entries.arrays.front();
    TRes3dinvOptions options = CommonOptions<TRes3dinvOptions>(entries, title, array);
    options.gridType = entries.gridType;
    options.columns = entries.columns;
    options.lines = entries.lines;
    // The box is off the form for the other grid types.
    options.allowArbitrary = entries.allowArbitrary && entries.gridType == TGridType::Rectangular;
    options.remoteApart = !entries.remoteInGrid;
    return options;
}

void TInversionExportCommand::Res2dinv1Click(int tag)
{
    TInversionExportEntries entries;
    // Both callbacks capture entries by reference, so Write works on what AskOptions and the
    // dialog left in it.
    m_frame.Run("Res2dinv1Click",
                {.options = [&] { return AskOptions(tag == 0, entries); },
                 .writer = [&](TKytral& data, const TRowKeepList& rows, const QString&) {
                     return Write(entries, data, rows);
                 }});
}

bool TInversionExportCommand::AskOptions(bool twoD, TInversionExportEntries& entries)
{
    TExportHost& host = m_frame.Host();
    const TKytral* data = host.Data();
    // Without data no dialog is shown and the export stops.
    if (!data) {
        host.ProcessPendingEvents();
        return false;
    }
    entries = PrepareInversionExport(*data, host.RowKeep(), twoD, host.FileNameText());
    const bool confirmed = m_dialog.Execute(entries);
    // This check runs before the cancel check. A ticked file box with an empty name therefore
    // shows its message and stops the export even when the dialog was cancelled.
    if (entries.topographyFromFile && entries.topographyFile.isEmpty()) {
        host.UserInteraction().ShowMessage(InversionText::TopographyFileMissing);
        return false;
    }
    // Cancel as the closing button ends the export, just as a dialog that was not confirmed does.
    if (!confirmed || entries.button == TInversionExportEntries::TButton::Cancel) {
        host.ProcessPendingEvents();
        return false;
    }
    return true;
}

int TInversionExportCommand::Write(const TInversionExportEntries& entries, TKytral& data, const TRowKeepList& rows)
{
    // Without a title of its own the file takes the name last saved.
    const QString title = entries.title.isEmpty()
                              ? FileNamePart(m_frame.Host().ExportDialog(TExportDialog::Save).fileName)
                              : entries.title;
    // The title goes into the file as code page 1252 bytes.
    const QByteArray bytes = Cp1252::Encode(title);
    // Any other button goes to the 3-D writer, since AskOptions has already turned Cancel away.
    if (entries.button == TInversionExportEntries::TButton::Res2dinv)
        return ExportRes2dinv(data, rows, Res2dinvOptionsOf(entries, bytes), m_res2dinvDialogs);
    return ExportRes3dinv(data, rows, Res3dinvOptionsOf(entries, bytes));
}
