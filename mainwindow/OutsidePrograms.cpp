/*
 * Finds and starts outside programs and the recording viewer. Each program command goes through
 * StartProgram, which asks for a folder when the setting is empty, tries each candidate name
 * regardless of case, launches the first one found, and clears the setting when none is found.
 * ShowRecordings runs planning passes over the selected rows. Each pass has a fresh FileFinder
 * that caches folder listings and reports progress, and it searches only from a folder that
 * RecordingSearchFolder accepts. A pass that ends with a folder picked by the user is run again,
 * and viewers launch only after a complete pass. The folder settings are references into the
 * window's settings, so any folder picked or cleared here changes them.
 */
#include "mainwindow/OutsidePrograms.h"

#include "common/TKytral.h"
#include "mainwindow/MainSettings.h"
#include "platform/Cp1252.h"
#include "platform/FileDialog.h"
#include "platform/Interaction.h"
#include "platform/NumberFormat.h"
#include "platform/ProcessLauncher.h"
#include "platform/Progress.h"
#include "platform/SafeFileName.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

const QString kViewer = QStringLiteral("PelidromViewer.Exe");

// The recording file name at index in the data set's list; empty for none
// (-1), an index outside the list, or a name that is not a plain file name.
QString WaveFileName(const TKytral& data, int index)
{
    // Covers -1 for "no file" as well as stale indices from the data file.
    if (index < 0 || index >= data.FWaveFiles.size())
        return {};
    const QString name = Cp1252::Decode(data.FWaveFiles[index]);
    // A name with path parts is refused, so a data file cannot point out of the search folder.
    return IsPlainFileName(name) ? name : QString();
}

// Keeps the folder in the data set when its file can hold it unchanged; true then.
bool StoreWaveFolder(TKytral& data, const QString& folder)
{
    const QByteArray bytes = Cp1252::Encode(folder);
    // Refused when the code-page encoding does not round-trip, so a folder is never stored in
    // altered form, or when the bytes reach kWaveFolderSize.
    if (Cp1252::Decode(bytes) != folder || bytes.size() >= TKytral::kWaveFolderSize)
        return false;
    data.FWaveFolder = bytes;
    return true;
}

// Folders of the system; recordings never lie in or below them.
const QStringList& SystemFolders()
{
    // Built once, on first use.
    static const QStringList folders = {
        QStringLiteral("/bin"),  QStringLiteral("/boot"),  QStringLiteral("/dev"),   QStringLiteral("/etc"),
        QStringLiteral("/lib"),  QStringLiteral("/lib32"), QStringLiteral("/lib64"), QStringLiteral("/libx32"),
        QStringLiteral("/proc"), QStringLiteral("/root"),  QStringLiteral("/run"),   QStringLiteral("/sbin"),
        QStringLiteral("/sys"),  QStringLiteral("/usr"),   QStringLiteral("/var"),   QStringLiteral("/snap"),
    };
    return folders;
}

bool IsBelow(const QString& path, const QString& folder)
{
    // The added slash makes "/var" match "/var" and "/var/log" but not "/various".
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

}  // namespace

QString RecordingSearchFolder(const QString& folder, const QString& within)
{
    if (folder.isEmpty() || within.isEmpty())
        return {};
    const QFileInfo info(folder);
    // The canonical path resolves links and "..", and it is empty for a path that does not exist,
    // so the checks below compare real locations.
    const QString canonical = info.canonicalFilePath();
    const QString root = QFileInfo(within).canonicalFilePath();
    if (!info.isDir() || canonical.isEmpty() || root.isEmpty() || QDir(canonical).isRoot() || !IsBelow(canonical, root))
        return {};
    for (const QString& system : SystemFolders()) {
        if (IsBelow(canonical, system))
            return {};
    }
    // Only the part below root is checked for hidden names. A root folder that itself lies under a
    // hidden folder is still accepted, while root/.cache/x is refused.
    for (const QString& part : canonical.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part.startsWith(QLatin1Char('.')))
            return {};
    }
    return canonical;
}

struct FileFinder::Listing {
    // The files by their exact name and by their case-folded name (the first
    // in name order), and the subfolders that are no links, in name order.
    QSet<QString> names;
    // Folded name to the real name, used when no exact match exists.
    QHash<QString, QString> byFoldedName;
    // Full paths, so FindWaveFile can recurse into them directly.
    QStringList subfolders;
};

FileFinder::FileFinder(ProgressReporter* progress)
    : m_listings(std::make_unique<std::unordered_map<QString, Listing>>()), m_progress(progress)
{
}

FileFinder::~FileFinder() = default;

// Listings are cached by the exact folder text, so each folder is read, and counted as one
// progress step, at most once per finder.
const FileFinder::Listing& FileFinder::List(const QString& folder)
{
    const auto known = m_listings->find(folder);
    if (known != m_listings->end())
        return known->second;
    Listing listing;
    if (m_progress && !m_cancelled) {
        // m_listed counts only folders actually read, not cache hits.
        m_progress->SetPosition(++m_listed);
        m_cancelled = m_cancelled || m_progress->CancelRequested();
    }
    // After a cancel, an empty listing is cached, so later look-ups find nothing without touching
    // the disk.
    if (m_cancelled)
        return m_listings->emplace(folder, std::move(listing)).first->second;
    const QDir dir(folder);
    // Hidden files are listed, unlike hidden subfolders.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        listing.names.insert(name);
        listing.byFoldedName.insert(name.toCaseFolded(), name);  // keeps the first
    }
    // Hidden folders keep what is private (keys, mail, browser profiles).
    for (const QFileInfo& subfolder : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // Linked folders are skipped, so the search cannot leave the tree through them.
        if (!subfolder.isSymLink())
            listing.subfolders.append(subfolder.filePath());
    }
    return m_listings->emplace(folder, std::move(listing)).first->second;
}

// The exact name is tried first, then the case-folded one. Asking for "a.VMN" in a folder holding
// only "A.vmn" returns the path of "A.vmn".
QString FileFinder::FindFileInFolder(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || !IsPlainFileName(name))
        return {};
    const Listing& listing = List(folder);
    if (listing.names.contains(name))
        return QDir(folder).filePath(name);
    const auto folded = listing.byFoldedName.constFind(name.toCaseFolded());
    return folded == listing.byFoldedName.constEnd() ? QString() : QDir(folder).filePath(*folded);
}

// Depth 0 looks only in the folder itself, and each subfolder gets one level less. The first match
// in name order ends the whole search.
QString FileFinder::FindWaveFile(const QString& folder, const QString& name, int depth)
{
    if (m_cancelled)
        return {};
    if (QString found = FindFileInFolder(folder, name); !found.isEmpty() || depth <= 0 || folder.isEmpty())
        return found;
    for (const QString& subfolder : List(folder).subfolders) {
        if (QString found = FindWaveFile(subfolder, name, depth - 1); !found.isEmpty())
            return found;
    }
    return {};
}

QString FileFinder::FindRecording(const QString& folder, const QString& name, const QString& within)
{
    const QString start = RecordingSearchFolder(folder, within);
    if (start.isEmpty())
        return {};
    const QString found = FindWaveFile(start, name);
    // A cancel may arrive during the search; a result found just before it is still dropped.
    if (found.isEmpty() || m_cancelled)
        return {};
    // A link among the files could point anywhere on the disk.
    const QFileInfo info(found);
    // The found file is resolved and checked again, so a link cannot hand out a file outside
    // start.
    if (info.isSymLink() || !info.isFile() || !IsBelow(info.canonicalFilePath(), start))
        return {};
    return found;
}

// Each call builds a finder of its own, so nothing is cached between calls and no progress is
// shown.
QString FindFileInFolder(const QString& folder, const QString& name)
{
    return FileFinder().FindFileInFolder(folder, name);
}

QString FindRecording(const QString& folder, const QString& name, const QString& within)
{
    return FileFinder().FindRecording(folder, name, within);
}

QString FindWaveFile(const QString& folder, const QString& name, int depth)
{
    return FileFinder().FindWaveFile(folder, name, depth);
}

// For example, an empty iab, vmn "b.vmn", channel 3 and a date-time give "b.vmn -c 3 -s", followed
// by the date-time written with the regional separators.
QStringList ViewerArguments(const QString& iab, const QString& vmn, int channel, double dateTime)
{
    if (iab.isEmpty() && vmn.isEmpty())
        return {};
    QStringList arguments;
    for (const QString& file : {iab, vmn}) {
        if (!file.isEmpty())
            arguments.append(file);
    }
    return arguments + QStringList{QStringLiteral("-c"), QString::number(channel), QStringLiteral("-s"),
                                   FloatToText(dateTime, NumberSeparators::Regional())};
}

// The references are bound to the fields of settings, which must outlive every OutsidePrograms
// made from them.
OutsideProgramFolders OutsideProgramFolders::Of(TMainSettings& settings)
{
    return {settings.FRes2dinvFolder, settings.FRes3dinvFolder, settings.FIx1DFolder,
            settings.FSequoraFolder,  settings.FSequoraIIFolder, settings.FPelidromeFolder};
}

OutsidePrograms::OutsidePrograms(OutsideProgramFolders folders, Interaction& ui, ProcessLauncher& launcher,
                                 FolderDialog& openDirectory, QString programFolder)
    : m_folders(folders), m_ui(ui), m_launcher(launcher), m_openDirectory(openDirectory),
      m_programFolder(std::move(programFolder))
{
}

// The dialog opens at the program folder rather than at the current setting. When the dialog is
// cancelled, folder keeps its old value.
void OutsidePrograms::AskProgramFolder(QString& folder)
{
    m_openDirectory.folder = m_programFolder;
    if (m_openDirectory.Execute(m_ui))
        folder = m_openDirectory.folder;
}

// When the dialog is cancelled the folder stays empty, and FindFileInFolder finds nothing in an
// empty folder, so the error is shown. Names are tried in the order given.
void OutsidePrograms::StartProgram(QString& folder, const QStringList& names, const QString& notFound)
{
    if (folder.isEmpty())
        AskProgramFolder(folder);
    for (const QString& name : names) {
        const QString program = FindFileInFolder(folder, name);
        if (!program.isEmpty()) {
            m_launcher.Start(program, {});
            return;
        }
    }
    // Clearing makes the next command ask for the folder again.
    folder.clear();
    m_ui.Error(notFound, QStringLiteral("Error"));
}

void OutsidePrograms::RunSequora()
{
    // This read-only setting is never asked for or cleared, and no error is shown when the program
    // is missing from it.
    if (!m_folders.FSequoraIIFolder.isEmpty()) {
        const QString program = FindFileInFolder(m_folders.FSequoraIIFolder, QStringLiteral("SequoraII.Exe"));
        if (!program.isEmpty())
            m_launcher.Start(program, {});
        return;
    }
    StartProgram(m_folders.FSequoraFolder, {QStringLiteral("Sequora.Exe")}, QStringLiteral("Sequora.exe not found"));
}

void OutsidePrograms::RunRes2dinv()
{
    StartProgram(m_folders.FRes2dinvFolder, {QStringLiteral("Res2dinv.Exe")}, QStringLiteral("Res2dinv.exe not found"));
}

void OutsidePrograms::RunRes3dinv()
{
    StartProgram(m_folders.FRes3dinvFolder, {QStringLiteral("Res3dinv.Exe")}, QStringLiteral("Res3dinv.exe not found"));
}

void OutsidePrograms::RunIx1D()
{
    StartProgram(m_folders.FIx1DFolder, {QStringLiteral("Ix1D.Exe"), QStringLiteral("Ix1Dv2.Exe")},
                 QStringLiteral("Ix1D.exe or Ix1Dv2.Exe not found"));
}

void OutsidePrograms::RunViewer()
{
    // With no file, ViewerArguments returns an empty list, so neither the channel nor the
    // date-time is passed.
    RunPelidromViewer({}, {}, 0, 0);
}

bool OutsidePrograms::RunPelidromViewer(const QString& iab, const QString& vmn, int channel, double dateTime)
{
    return StartViewer(ViewerArguments(iab, vmn, channel, dateTime));
}

void OutsidePrograms::ShowDownloadedRecording(const QString& vmnFile)
{
    // This bypasses ViewerArguments, so no -c or -s is added.
    StartViewer({vmnFile});
}

// After a first miss it informs the user, shows the folder dialog and tries once more. A second
// miss clears the setting.
bool OutsidePrograms::StartViewer(const QStringList& arguments)
{
    QString viewer = FindFileInFolder(m_folders.FPelidromeFolder, kViewer);
    if (viewer.isEmpty()) {
        m_ui.Message({QStringLiteral("Enter directory for PelidromViewer.exe"), QStringLiteral("PelidromViewer.exe"),
                      MessageIcon::None, MessageButtons::Ok, 0});
        AskProgramFolder(m_folders.FPelidromeFolder);
        viewer = FindFileInFolder(m_folders.FPelidromeFolder, kViewer);
        if (viewer.isEmpty()) {
            m_folders.FPelidromeFolder.clear();
            m_ui.Error(QStringLiteral("PelidromViewer.exe not found"), QStringLiteral("Error"));
            return false;
        }
    }
    m_launcher.Start(viewer, arguments);
    return true;
}

// Labels are 1-based row numbers in text. A label that does not parse converts to 0, so row
// becomes -1 and the rest of the labels are dropped.
OutsidePrograms::PassEnd OutsidePrograms::PlanRecordings(TKytral& data, FileFinder& finder, QString& waveFolder,
                                                         const QString& within, const QList<QByteArray>& labels,
                                                         std::vector<ViewerStart>& starts,
                                                         const std::function<void()>& markUnsaved)
{
    for (const QByteArray& label : labels) {
        const int row = label.toInt() - 1;
        if (row < 0)
            break;
        const TQuintMesure* record = data.Record(row);
        // Rows with no index entry or no record are skipped.
        if (std::size_t(row) >= data.FWaveFileIndex.size() || !record)
            continue;
        const TWaveFileRef files = data.FWaveFileIndex[std::size_t(row)];
        const QString iabName = WaveFileName(data, files.First);
        const QString vmnName = WaveFileName(data, files.Second);
        const QString iab = iabName.isEmpty() ? QString() : finder.FindRecording(waveFolder, iabName, within);
        const QString vmn = vmnName.isEmpty() ? QString() : finder.FindRecording(waveFolder, vmnName, within);
        if (finder.Cancelled())
            return PassEnd::Cancelled;
        if (!iab.isEmpty() || !vmn.isEmpty()) {
            // The viewer gets the record's channel plus one.
            starts.push_back({iab, vmn, record->Status.Channel() + 1, record->DateTime});
            continue;
        }
        // The user is asked for a folder only when both names exist and neither file was found. A
        // row naming just one file that was not found is skipped silently.
        if (iabName.isEmpty() || vmnName.isEmpty())
            continue;
        m_ui.ShowMessage(waveFolder + QStringLiteral(" not contains files : ") + iabName + QStringLiteral(" and ") +
                         vmnName + QStringLiteral(".\nPlease select folder contains all files vmn and iab."));
        // When the dialog is cancelled, the pass goes on with the next label.
        if (m_openDirectory.Execute(m_ui)) {
            waveFolder = m_openDirectory.folder;
            // waveFolder changes even when the data set cannot hold the new folder; markUnsaved is
            // called only when it does.
            if (StoreWaveFolder(data, waveFolder) && markUnsaved)
                markUnsaved();
            return PassEnd::FolderChanged;
        }
    }
    return PassEnd::Complete;
}

void OutsidePrograms::ShowRecordings(TKytral* data, const QString& dataFileFolder,
                                     const QList<QByteArray>& selectedRowLabels,
                                     const std::function<void()>& markUnsaved, ProgressReporter* progress)
{
    // Without data or recording names there is nothing to show.
    if (!data || data->FWaveFiles.isEmpty())
        return;
    QString waveFolder = Cp1252::Decode(data->FWaveFolder);
    QString within = dataFileFolder;
    std::vector<ViewerStart> starts;
    // A fresh finder for every pass: a folder picked may be one listed before.
    for (;;) {
        FileFinder finder(progress);
        const PassEnd end = PlanRecordings(*data, finder, waveFolder, within, selectedRowLabels, starts, markUnsaved);
        if (end == PassEnd::Cancelled)
            return;
        if (end == PassEnd::Complete)
            break;
        // The user's own choice.
        within = waveFolder;
        // Rows planned before the change are dropped, so none of them starts twice.
        starts.clear();
    }

    // Eleven or more starts ask first, with "no" as the default answer; ten start without a
    // question.
    if (starts.size() > std::size_t(kViewersWithoutQuestion) &&
        !m_ui.AskYesNo(QStringLiteral("Start %1 viewers ?").arg(starts.size()), QStringLiteral("Please confirm"), false))
        return;
    for (const ViewerStart& start : starts) {
        // Once the viewer cannot be found, the remaining starts are dropped instead of asking
        // again for each one.
        if (!RunPelidromViewer(start.iab, start.vmn, start.channel, start.dateTime))
            return;
    }
}
