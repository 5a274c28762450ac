#include "mainwindow/OutsidePrograms.h"

#include "common/TKytral.h"
#include "mainwindow/MainSettings.h"
#include "platform/Cp1252.h"
#include "platform/FileDialog.h"
#include "platform/Interaction.h"
#include "platform/NumberFormat.h"
#include "platform/ProcessLauncher.h"
#include "platform/SafeFileName.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kViewer = QStringLiteral("PelidromViewer.Exe");

// The recording file name at index in the data set's list; empty for none
// (-1), an index outside the list, or a name that is not a plain file name.
QString WaveFileName(const TKytral& data, int index)
{
    if (index < 0 || index >= data.FWaveFiles.size())
        return {};
    const QString name = Cp1252::Decode(data.FWaveFiles[index]);
    return IsPlainFileName(name) ? name : QString();
}

// Keeps the folder in the data set when its file can hold it unchanged; true then.
bool StoreWaveFolder(TKytral& data, const QString& folder)
{
    const QByteArray bytes = Cp1252::Encode(folder);
    if (Cp1252::Decode(bytes) != folder || bytes.size() >= TKytral::kWaveFolderSize)
        return false;
    data.FWaveFolder = bytes;
    return true;
}

}  // namespace

QString FindFileInFolder(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || !IsPlainFileName(name))
        return {};
    const QDir dir(folder);
    const QString exact = dir.filePath(name);
    if (QFileInfo(exact).isFile())
        return exact;
    if (!dir.exists())
        return {};
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

QString FindWaveFile(const QString& folder, const QString& name, int depth)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    if (QString found = FindFileInFolder(folder, name); !found.isEmpty() || depth <= 0)
        return found;
    const QFileInfoList subfolders = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& subfolder : subfolders) {
        if (subfolder.isSymLink())
            continue;
        if (QString found = FindWaveFile(subfolder.filePath(), name, depth - 1); !found.isEmpty())
            return found;
    }
    return {};
}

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

void OutsidePrograms::AskProgramFolder(QString& folder)
{
    m_openDirectory.folder = m_programFolder;
    if (m_openDirectory.Execute(m_ui))
        folder = m_openDirectory.folder;
}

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
    folder.clear();
    m_ui.Error(notFound, QStringLiteral("Error"));
}

void OutsidePrograms::RunSequora()
{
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
    RunPelidromViewer({}, {}, 0, 0);
}

bool OutsidePrograms::RunPelidromViewer(const QString& iab, const QString& vmn, int channel, double dateTime)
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
    m_launcher.Start(viewer, ViewerArguments(iab, vmn, channel, dateTime));
    return true;
}

OutsidePrograms::PassEnd OutsidePrograms::PlanRecordings(TKytral& data, QString& waveFolder,
                                                         const QList<QByteArray>& labels,
                                                         std::vector<ViewerStart>& starts,
                                                         const std::function<void()>& markUnsaved)
{
    for (const QByteArray& label : labels) {
        const int row = label.toInt() - 1;
        if (row < 0)
            break;
        const TQuintMesure* record = data.Record(row);
        if (std::size_t(row) >= data.FWaveFileIndex.size() || !record)
            continue;
        const TWaveFileRef files = data.FWaveFileIndex[std::size_t(row)];
        const QString iabName = WaveFileName(data, files.First);
        const QString vmnName = WaveFileName(data, files.Second);
        const QString iab = iabName.isEmpty() ? QString() : FindWaveFile(waveFolder, iabName);
        const QString vmn = vmnName.isEmpty() ? QString() : FindWaveFile(waveFolder, vmnName);
        if (!iab.isEmpty() || !vmn.isEmpty()) {
            starts.push_back({iab, vmn, record->Status.Channel() + 1, record->DateTime});
            continue;
        }
        if (iabName.isEmpty() || vmnName.isEmpty())
            continue;
        m_ui.ShowMessage(waveFolder + QStringLiteral(" not contains files : ") + iabName + QStringLiteral(" and ") +
                         vmnName + QStringLiteral(".\nPlease select folder contains all files vmn and iab."));
        if (m_openDirectory.Execute(m_ui)) {
            waveFolder = m_openDirectory.folder;
            if (StoreWaveFolder(data, waveFolder) && markUnsaved)
                markUnsaved();
            return PassEnd::FolderChanged;
        }
    }
    return PassEnd::Complete;
}

void OutsidePrograms::ShowRecordings(TKytral* data, const QList<QByteArray>& selectedRowLabels,
                                     const std::function<void()>& markUnsaved)
{
    if (!data || data->FWaveFiles.isEmpty())
        return;
    QString waveFolder = Cp1252::Decode(data->FWaveFolder);
    std::vector<ViewerStart> starts;
    while (PlanRecordings(*data, waveFolder, selectedRowLabels, starts, markUnsaved) == PassEnd::FolderChanged)
        starts.clear();

    if (starts.size() > std::size_t(kViewersWithoutQuestion) &&
        !m_ui.AskYesNo(QStringLiteral("Start %1 viewers ?").arg(starts.size()), QStringLiteral("Please confirm"), false))
        return;
    for (const ViewerStart& start : starts) {
        if (!RunPelidromViewer(start.iab, start.vmn, start.channel, start.dateTime))
            return;
    }
}
