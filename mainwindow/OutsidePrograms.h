#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class FolderDialog;
class Interaction;
class ProcessLauncher;
class ProgressReporter;
class TKytral;
struct TMainSettings;

// The folder settings of the outside programs, wherever the window keeps them.
struct OutsideProgramFolders {
    QString& FRes2dinvFolder;
    QString& FRes3dinvFolder;
    QString& FIx1DFolder;
    QString& FSequoraFolder;
    // Read only: nothing in the program changes it.
    const QString& FSequoraIIFolder;
    QString& FPelidromeFolder;

    static OutsideProgramFolders Of(TMainSettings& settings);
};

// How deep below its folder a recording is looked for.
inline constexpr int kWaveFileSearchDepth = 6;

// The folder a recording search may start from, made canonical: an existing
// folder at or below the folder within (the data file's own, or one the user
// picked), reached through no hidden folder below it, and neither the
// file-system root nor a system folder (nor below one). So a data file cannot
// send the search through the whole disk, the home folders or the temporary
// folder, nor hand a private or system file to the viewer. Empty when the
// folder is none such, or within is empty.
QString RecordingSearchFolder(const QString& folder, const QString& within);

// Looks files up by name in folders, listing each folder once, so a pass over
// thousands of rows whose recordings share a few folders lists each of them
// once. Names match whatever their case (the programs and recordings come
// from a system that ignores case); the exact spelling wins. A name that is
// not a plain file name matches nothing.
class FileFinder {
public:
    // progress, when given, sees a step for each folder listed (its busy scope
    // keeps the window painted) and can cancel the search.
    explicit FileFinder(ProgressReporter* progress = nullptr);
    ~FileFinder();
    FileFinder(const FileFinder&) = delete;
    FileFinder& operator=(const FileFinder&) = delete;

    // The file in folder; empty when the folder is empty or missing or
    // nothing matches.
    QString FindFileInFolder(const QString& folder, const QString& name);
    // The file in folder or in the folders below it, depth first in name
    // order, at most depth levels down; linked and hidden folders are not
    // entered.
    QString FindWaveFile(const QString& folder, const QString& name, int depth = kWaveFileSearchDepth);
    // A recording: searched below RecordingSearchFolder(folder, within) only,
    // and found only as a regular file (no link) that lies below it.
    QString FindRecording(const QString& folder, const QString& name, const QString& within);
    // The user cancelled the search; every look-up then finds nothing.
    bool Cancelled() const { return m_cancelled; }

private:
    struct Listing;
    const Listing& List(const QString& folder);

    std::unique_ptr<std::unordered_map<QString, Listing>> m_listings;
    ProgressReporter* m_progress = nullptr;
    int m_listed = 0;
    bool m_cancelled = false;
};

// One look-up each, with a finder of its own.
QString FindFileInFolder(const QString& folder, const QString& name);
QString FindWaveFile(const QString& folder, const QString& name, int depth = kWaveFileSearchDepth);
QString FindRecording(const QString& folder, const QString& name, const QString& within);

// The receiver viewer's arguments: the recording files given (".iab" first),
// then "-c" channel and "-s" date-time (days, in the user's regional format);
// none at all without a file.
QStringList ViewerArguments(const QString& iab, const QString& vmn, int channel, double dateTime);

// The Tools commands that start the programs run beside this one, and the
// receiver viewer for the grid's selected rows. Every program starts from its
// folder setting with an argument list; a setting that is empty is asked for,
// one that does not hold the program is forgotten.
class OutsidePrograms {
public:
    // More viewers than this at once are started only after a question.
    static constexpr int kViewersWithoutQuestion = 10;

    OutsidePrograms(OutsideProgramFolders folders, Interaction& ui, ProcessLauncher& launcher, FolderDialog& openDirectory,
                    QString programFolder);

    // Tools > "Run Sequora": the second-generation editor when its folder is
    // set (nothing when it is not there), else the first-generation one.
    void RunSequora();
    void RunRes2dinv();
    void RunRes3dinv();
    // "Ix1D.Exe", else "Ix1Dv2.Exe".
    void RunIx1D();
    // Tools > "Run Pelidrom Viewer": the viewer without recordings.
    void RunViewer();

    // Starts the viewer on the recordings (either may be empty), asking for its
    // folder when it is not found; false when it could not be found.
    bool RunPelidromViewer(const QString& iab, const QString& vmn, int channel, double dateTime);
    // The viewer on the recording a download just wrote, the file its only
    // argument; its folder is asked for as above.
    void ShowDownloadedRecording(const QString& vmnFile);

    // The grid's "Show Iab and Vmn files in Pelidrom Viewer" over the labels of
    // the selected rows, in grid order. Recordings that cannot be found make it
    // ask for their folder; a folder picked becomes the data set's recording
    // folder (markUnsaved is called) and the pass starts again, so no viewer
    // starts twice. Viewers start only once the whole pass has found its files;
    // a search the user cancels (through progress) starts none. The data
    // set's folder is searched only at or below dataFileFolder, the folder of
    // its file; a folder the user picks, below that folder.
    void ShowRecordings(TKytral* data, const QString& dataFileFolder, const QList<QByteArray>& selectedRowLabels,
                        const std::function<void()>& markUnsaved, ProgressReporter* progress = nullptr);

private:
    struct ViewerStart {
        QString iab;
        QString vmn;
        int channel = 0;
        double dateTime = 0;
    };
    enum class PassEnd { Complete, FolderChanged, Cancelled };

    // Starts the viewer with these arguments, asking for its folder when it
    // is not found; false when it could not be found.
    bool StartViewer(const QStringList& arguments);
    // Steps of starting a program from its folder setting.
    void StartProgram(QString& folder, const QStringList& names, const QString& notFound);
    // The folder dialog at the program's folder; the setting takes the choice.
    void AskProgramFolder(QString& folder);
    PassEnd PlanRecordings(TKytral& data, FileFinder& finder, QString& waveFolder, const QString& within,
                           const QList<QByteArray>& labels, std::vector<ViewerStart>& starts,
                           const std::function<void()>& markUnsaved);

    OutsideProgramFolders m_folders;
    Interaction& m_ui;
    ProcessLauncher& m_launcher;
    FolderDialog& m_openDirectory;
    QString m_programFolder;
};
