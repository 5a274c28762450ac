// Opening, saving, merging, comparing and splitting data files in the main
// window: the window's side of the file commands.
#include "mainwindow/forms/TMainFrm.h"

#include "mainwindow/forms/TOpenOrAddFrm.h"
#include "platform/forms/GuardedCommand.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QUrl>

// What the file commands reach of the window.
class TMainFrm::TFileWindow : public TDataFileWindow {
public:
    explicit TFileWindow(TMainFrm& form) : m_form(form) {}

    Interaction& UserInteraction() override { return *m_form.m_ui; }
    TKytral* Data() override { return m_form.FData.get(); }
    void SetData(std::unique_ptr<TKytral> data) override { m_form.SetData(std::move(data)); }
    DataSetServices Services() override { return m_form.Services(); }
    TRowKeepList& RowKeep() override { return m_form.FRowKeep; }
    void RefreshDisplay(bool parse) override { m_form.RefreshDisplay(parse); }
    void EnableMenusAfterLoad() override { m_form.EnableMenusAfterLoad(); }
    void SetSaved(bool saved) override { m_form.SetSaved(saved); }
    bool IsSaved() const override { return m_form.IsSaved(); }
    void RunLong(const std::function<void()>& work, bool cancellable) override
    {
        TLongOperation operation(m_form, cancellable);
        work();
    }
    void ProcessPendingEvents() override { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
    void SetDeviceCaption(const QString& caption) override { m_form.NameLblx->setText(caption); }
    void SetFileNameText(const QString& text) override { m_form.SetStatusText(1, text); }
    void ShowDownloadPanel(bool shown) override
    {
        m_form.ProgressBar1->setValue(0);
        m_form.DownloadGB->setVisible(shown);
        if (shown)
            m_form.DownloadGB->raise();
    }
    void SetDownloadText(const QString& text) override { m_form.ProgressBarLbl->setText(text); }
    void SetRecordingsCommandVisible(bool visible) override
    {
        if (QAction* command = m_form.Command(QStringLiteral("ShowIabandVmnfileinPelidromViewer1")))
            command->setVisible(visible);
    }
    void LongSpacingSwitchedOff() override { m_form.LongSpacing1->setChecked(false); }
    int AskOpenOrAdd() override
    {
        TOpenOrAddFrm dialog(&m_form);
        return dialog.exec();
    }
    void StartReceiverViewer(const QString& vmnFile) override { m_form.StartReceiverViewer(vmnFile); }
    void RunReceiverViewer() override
    {
        const auto handler = m_form.m_handlers.constFind(QStringLiteral("RunPelidromViewer1Click"));
        if (handler != m_form.m_handlers.constEnd())
            (*handler)(nullptr);
    }
    QString AutosavePath() const override { return m_form.m_session.Autosave().Path(); }
    QString SequoraIIFolder() const override { return m_form.FSequoraIIFolder; }
    QString& LastFile() override { return m_form.FLastFile; }
    uint32_t& DumpVersionField() override { return m_form.FDumpVersion; }

private:
    TMainFrm& m_form;
};

void TMainFrm::BuildFileCommands()
{
    m_fileWindow = std::make_unique<TFileWindow>(*this);
    m_files = std::make_unique<TDataFileCommands>(*m_fileWindow);
    setAcceptDrops(true);
}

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

// The receiver viewer belongs to the outside programs; until they are there,
// the dump is written and nothing starts.
void TMainFrm::StartReceiverViewer(const QString&) {}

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
    // dragging program up.
    QMetaObject::invokeMethod(
        this, [this, files] { RunCommand(*m_ui, [&] { WMDropFiles(files); }); }, Qt::QueuedConnection);
}

// The link indicator belongs to the downloads.
void TMainFrm::ShowPortImage() {}
