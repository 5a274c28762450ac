/*
 * Connects the main window to the help service, the update check, the outside programs and the web
 * pages, and runs the menu commands that use them. SetUpHelpAndPrograms has to run before any of
 * the click handlers, because it fills m_launcher, m_update and m_outside, and the handlers
 * dereference these without checking them. If the setup supplies no launcher or fetcher, the
 * window creates its own and keeps it in an m_own member, so the plain pointer it works through
 * stays valid. The recording search borrows the download panel for its message and puts it back
 * however it ends.
 */
#include "mainwindow/forms/TMainFrm.h"

#include "mainwindow/OutsidePrograms.h"
#include "mainwindow/UpdateCheck.h"
#include "mainwindow/forms/MeasurementGrid.h"
#include "mainwindow/forms/TMainFrmHost.h"
#include "platform/Help.h"
#include "platform/HttpFetch.h"
#include "platform/forms/SystemProcessLauncher.h"
#include "platform/forms/TAboutBoxFrm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScopeGuard>

void TMainFrm::SetUpHelpAndPrograms(const TMainFrmSetup& setup)
{
    // A launcher from the setup is borrowed. Only when the setup has none does the window own one,
    // and m_launcher then points into m_ownLauncher.
    m_launcher = setup.launcher;
    if (!m_launcher) {
        m_ownLauncher = std::make_unique<SystemProcessLauncher>(m_exeRunner);
        m_launcher = m_ownLauncher.get();
    }
    // This comes after the launcher is settled, because it receives *m_launcher.
    m_googleEarth = std::make_unique<TGoogleEarthForms>(*m_host, FLastFile, *m_launcher, this);
    HttpFetcher* fetcher = setup.fetcher;
    // The fetcher follows the same borrow-or-own rule as the launcher. The update check below is
    // its only user here.
    if (!fetcher) {
        m_ownFetcher = std::make_unique<QtHttpFetcher>();
        fetcher = m_ownFetcher.get();
    }

    FHelpFile = QDir(m_programFolder).filePath(QStringLiteral("help"));
    SetHelpService(m_launcher, FHelpFile, m_ui);

    // Built after the fetcher and launcher, since it holds both.
    m_update = std::make_unique<UpdateCheck>(UpdateCheckSettings::ForProgram(m_sites), *fetcher, *m_ui, *m_launcher);
    // The offer and the report wait while a long command runs or another
    // dialog is up: a box now would stall the one or stack on the other.
    m_update->SetMayAsk([this] { return !m_busy.IsBusy() && !QApplication::activeModalWidget(); });

    m_outside = std::make_unique<OutsidePrograms>(
        OutsideProgramFolders{FRes2dinvFolder, FRes3dinvFolder, FIx1DFolder, FSequoraFolder, FSequoraIIFolder,
                              FPelidromeFolder},
        *m_ui, *m_launcher, OpenDirectory, m_programFolder);
}

void TMainFrm::Rubriquedaide1Click(QObject*)
{
    ShowHelp(HelpTopic::MainWindow);
}

void TMainFrm::ToolButton11Click(QObject*)
{
    ShowHelp(HelpTopic::MainWindow);
}

void TMainFrm::Apropos1Click(QObject*)
{
    TAboutBoxFrm box(this, ProgramVersionBlock(), m_sites, *m_launcher);
    box.SetInteraction(m_ui);
    box.exec();
}

bool TMainFrm::CheckForUpdate()
{
    // Always returns false; whatever the start-up check finds is handled inside m_update, not
    // passed back through this return value.
    m_update->Start(UpdateTrigger::StartUp);
    return false;
}

void TMainFrm::Checkupdate1Click(QObject*)
{
    m_update->Start(UpdateTrigger::Menu);
}

void TMainFrm::Homepage1Click(QObject*)
{
    OpenPage(*m_launcher, m_ui, m_sites.HomePage());
}

void TMainFrm::Productsupport1Click(QObject*)
{
    OpenPage(*m_launcher, m_ui, m_sites.SupportPage());
}

void TMainFrm::Sequora1Click(QObject*)
{
    m_outside->RunSequora();
}

void TMainFrm::Res2Dinv2Click(QObject*)
{
    m_outside->RunRes2dinv();
}

void TMainFrm::RunRes3Dinv1Click(QObject*)
{
    m_outside->RunRes3dinv();
}

void TMainFrm::RunIx1D1Click(QObject*)
{
    m_outside->RunIx1D();
}

void TMainFrm::RunPelidromViewer1Click(QObject*)
{
    m_outside->RunViewer();
}

void TMainFrm::RunPelidromViewer(const QString& iab, const QString& vmn, int channel, double dateTime)
{
    m_outside->RunPelidromViewer(iab, vmn, channel, dateTime);
}

QString TMainFrm::FindWaveFile(const QString& folder, const QString& name) const
{
    return ::FindRecording(folder, name, DataFileFolder());
}

QString TMainFrm::DataFileFolder() const
{
    // The save path takes precedence over the last opened file. For example, a save path of
    // /data/site/run.dat gives /data/site. With neither set, the result is an empty string, not
    // the current directory.
    const QString file = m_files->SavePath().isEmpty() ? FLastFile : m_files->SavePath();
    return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

void TMainFrm::ShowIabandVmnfileinPelidromViewer1Click(QObject*)
{
    // The search may list many folders: the window stays painted, and the
    // panel's Cancel (or a close request) stops it.
    const QString downloadText = Label1->text();
    // The download text is captured first so the guard below can restore it.
    Label1->setText(QStringLiteral("Please wait during the search for recordings ..."));
    ProgressBarLbl->clear();
    DownloadGB->show();
    DownloadGB->raise();
    // The guard hides the panel and restores the label on every way out of this method, including
    // an exception from the search.
    const auto restore = qScopeGuard([this, downloadText] {
        DownloadGB->hide();
        Label1->setText(downloadText);
    });
    // Passing true makes the operation cancellable; its scope goes to ShowRecordings so the
    // panel's Cancel can reach the search.
    TLongOperation search(*this, true);
    // The callback lets the search mark the data set unsaved when it changes it.
    m_outside->ShowRecordings(FData.get(), DataFileFolder(), SelectedRowLabels(), [this] { SetSaved(false); },
                              &search.Scope());
}

QList<QByteArray> TMainFrm::SelectedRowLabels() const
{
    QList<QByteArray> labels;
    for (int row : TabMesureCLstView->SelectedRows())
        labels.append(std::size_t(row) < FRowKeep.size() ? FRowKeep[std::size_t(row)].Label : QByteArray());
    return labels;
}
