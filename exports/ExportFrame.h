#pragma once

#include "common/RowKeep.h"
#include "exports/ExportHost.h"

#include <QString>
#include <functional>
#include <span>
#include <string_view>

class TKytral;

// The fixed texts of the export commands.
namespace ExportText {
inline const QString InProgress = QStringLiteral("Processing in progress...");
inline const QString SaveTypes = QStringLiteral(
    "Binary  (*.bin)|*.bin|Res2dinv / Res3dinv  (*.dat)|*.dat|Resix  (*.rex )|*.rex|Resix IP (*.rdp)|*.rdp|"
    "Winsev (*.ws3)|*.ws3|Voltigram (*.st0)|*.st0|Geosoft (*.dat)|*.dat|Ixres(*.dat)|*.dat|"
    "Spreadsheet (*.txt)|*.txt|Spreadsheet (*.csv)|*.csv|All (*.*)|*.*|Track PCX5 (*.trk)|*.trk|"
    "Track GPX (*.gpx)|*.gpx|Track KML (*.kml)|*.kml|Surfer (*.dat)|*.dat");
inline const QString SpreadSheetTypes = QStringLiteral("Spreadsheet (*.txt)|*.txt|Spreadsheet (*.csv)|*.csv");
inline const QString SaveDatTypes = QStringLiteral("UBC software (*.dat)|*.dat");
}  // namespace ExportText

// Where the save dialog of an export opens.
enum class TExportFolder {
    Documents,  // the user's documents folder
    Current,    // the process's current folder at the time of the command
    AsLeft,     // where the dialog was left
};

// What happens to status panel 0 around an export.
enum class TExportStatus {
    Cleared,   // "Processing in progress...", then emptied
    Restored,  // "Processing in progress...", then the text it had before
    Untouched,
};

// How the last name of the dialog becomes the proposal: cut before the
// extension of its file part. Without one (or when the name would be empty)
// the name stays, or the proposal is empty.
enum class TNameProposal { KeepName, Empty };

// One export command: the settings of the frame it runs.
struct TExportCommandSpec {
    const char* handler = "";
    TExportDialog dialog = TExportDialog::Save;
    // Set on the dialog as it is spelt ("Dat", "Kml").
    const char* defaultExtension = "";
    // 1 for the first type of the dialog.
    int fileType = 1;
    TExportFolder folder = TExportFolder::Current;
    // A writer result of 0 ends the command before the dialog.
    bool resultTested = false;
    TNameProposal proposal = TNameProposal::KeepName;
    TExportStatus status = TExportStatus::Cleared;
    // The options dialog comes before the status text, not after the data check.
    bool optionsFirst = false;
    // The writer runs as a long operation: hourglass and progress bar.
    bool longWriter = false;
    bool pumpBeforeWriter = false;
    bool pumpBeforeDialog = false;
    bool pumpAtEnd = true;
    // The writer runs once the dialog is confirmed, with the chosen name.
    bool writerAfterDialog = false;
    // False for writers that create their files themselves.
    bool savesStream = true;

    // Builders, so each row of the table names only what differs.
    constexpr TExportCommandSpec Tested() const { auto c = *this; c.resultTested = true; return c; }
    constexpr TExportCommandSpec From(TExportFolder f) const { auto c = *this; c.folder = f; return c; }
    constexpr TExportCommandSpec Proposal(TNameProposal p) const { auto c = *this; c.proposal = p; return c; }
    constexpr TExportCommandSpec Status(TExportStatus s) const { auto c = *this; c.status = s; return c; }
    constexpr TExportCommandSpec OptionsFirst() const { auto c = *this; c.optionsFirst = true; return c; }
    constexpr TExportCommandSpec Long() const { auto c = *this; c.longWriter = true; return c; }
    constexpr TExportCommandSpec PumpBeforeWriter() const { auto c = *this; c.pumpBeforeWriter = true; return c; }
    constexpr TExportCommandSpec PumpBeforeDialog() const { auto c = *this; c.pumpBeforeDialog = true; return c; }
    constexpr TExportCommandSpec NoPumpAtEnd() const { auto c = *this; c.pumpAtEnd = false; return c; }
    constexpr TExportCommandSpec WriterAfterDialog() const { auto c = *this; c.writerAfterDialog = true; return c; }
    constexpr TExportCommandSpec WritesOwnFiles() const { auto c = *this; c.savesStream = false; return c; }
};

// Every export command of "Export and save", one row each.
std::span<const TExportCommandSpec> ExportCommandTable();
// The row of a handler; null when none has that name.
const TExportCommandSpec* FindExportCommand(std::string_view handler);

// Where the file part of a path begins: after its last '/' or '\\'.
qsizetype FileNameStart(const QString& path);

// The dialog's next file name from its last one (see TNameProposal). Only the
// file part is cut, so a point in a folder name stays.
QString ProposeExportName(const QString& lastName, TNameProposal rule);

// What one export command brings to the frame.
struct TExportJob {
    // The options dialog; false (cancelled) ends the command. None: no dialog.
    std::function<bool()> options;
    // Fills the data set's text stream from the kept rows; 0 when it refused.
    // target is the chosen file for writers that run after the dialog, empty
    // otherwise.
    std::function<int(TKytral& data, const TRowKeepList& rows, const QString& target)> writer;
};

// The sequence every export runs: the status text, nothing more without a
// data set, the options, the writer, the save dialog with the row's settings
// and the proposed name, the save, and the status text back and the progress
// bar at 0, on every path.
// An export never changes the saved mark nor the autosave copy: it writes no
// data file. A failed save throws the file's error (the old file stays
// whole), for the command guard to show.
class TExportFrame {
public:
    explicit TExportFrame(TExportHost& host) : m_host(host) {}

    void Run(const TExportCommandSpec& spec, const TExportJob& job) const;
    // The row of the handler; a handler without a row is a programming error.
    void Run(std::string_view handler, const TExportJob& job) const;

    TExportHost& Host() const { return m_host; }

private:
    // Sets the dialog up for the row: types, extension, type, folder, proposal.
    FileDialog& PrepareDialog(const TExportCommandSpec& spec) const;
    bool RunWriter(const TExportCommandSpec& spec, const TExportJob& job, TKytral& data, const QString& target) const;

    TExportHost& m_host;
};
