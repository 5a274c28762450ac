// Opening, saving, merging, comparing and splitting data files in the main
// window: the window's side of the file commands.
#include "mainwindow/OutsidePrograms.h"
#include "mainwindow/forms/TMainFrm.h"

#include "platform/forms/GuardedCommand.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QUrl>

void TMainFrm::LoadFile(const QString& name, bool noDialog)
{
    m_files->LoadFile(name, noDialog);
}

void TMainFrm::SaveFile(bool toName, const QString& name)
{
    m_files->SaveFile(toName, name);
}

void TMainFrm::FinishDownload(int leastSize)
{
    m_files->FinishDownload(leastSize);
}

void TMainFrm::EnableMenusAfterLoad()
{
    SetCommandsEnabled(CommandsEnabledAfterLoad(), true);
    SetCommandEnabled(QStringLiteral("ComputeColeColeparameters1"), FData && FData->FHasIpWindows != 0);
    ForgetPlottedData();
    // Repaint now; clicks wait for their turn.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ProgressBar1->setValue(0);
    SetSaved(false);
}

void TMainFrm::Ouvrir1Click(QObject*)
{
    LoadFile(QString(), false);
}

void TMainFrm::OpenLastFileClick(QObject*)
{
    LoadFile(FLastFile, false);
}

void TMainFrm::Save1Click(QObject*)
{
    SaveFile(false, QString());
}

void TMainFrm::EnregistrerSousClick(QObject*)
{
    SaveFile(true, QString());
}

void TMainFrm::Add1Click(QObject*)
{
    AddFileDialog();
}

bool TMainFrm::AddFileDialog()
{
    return m_files->AddFileDialog();
}

void TMainFrm::AddFile(const QString& fileName)
{
    m_files->AddFile(fileName);
}

void TMainFrm::FilesDifferences1Click(QObject*)
{
    m_files->FilesDifferences();
}

void TMainFrm::Splitonname1Click(QObject*)
{
    m_files->SplitOnName();
}

void TMainFrm::TransformspacingXYZ1Click(QObject*)
{
    m_files->TransformSpacingXyz();
}

void TMainFrm::WMDropFiles(const QStringList& files)
{
    m_files->DropFiles(files);
}

void TMainFrm::StartReceiverViewer(const QString& vmnFile)
{
    m_outside->ShowDownloadedRecording(vmnFile);
}

namespace {

QStringList DroppedFiles(const QMimeData* data)
{
    QStringList files;
    if (!data)
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}

}  // namespace

void TMainFrm::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_busy.DataCommandsAllowed() && !DroppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TMainFrm::dropEvent(QDropEvent* event)
{
    const QStringList files = DroppedFiles(event->mimeData());
    if (!m_busy.DataCommandsAllowed() || files.isEmpty())
        return;
    event->acceptProposedAction();
    // After the drop is done: the questions of the command must not hold the
    // dragging program up. A long command that began meanwhile would see its
    // data set replaced: the drop is then dropped.
    QMetaObject::invokeMethod(
        this,
        [this, files] {
            if (m_busy.DataCommandsAllowed())
                RunCommand(*m_ui, [&] { WMDropFiles(files); });
        },
        Qt::QueuedConnection);
}

// The link indicator belongs to the downloads.
