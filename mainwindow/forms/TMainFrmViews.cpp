// The View commands that show the plot windows.
#include "mainwindow/forms/TMainFrm.h"
#include "mainwindow/ColumnCaptions.h"
#include "mainwindow/forms/MeasurementGrid.h"
#include "platform/forms/MainFormPlacement.h"
#include "plots/ReportFile.h"
#include "processing/ProcessingHost.h"
#include "plots/forms/TPlotFrm.h"
#include "plots/forms/TReportFrm.h"

#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>

// Needs loaded data and a plot window; the window is centred over the main form before it is asked
// to draw, and it gets the sending command's tag unchanged.
void TMainFrm::Pseudo3D1Click(QObject* sender)
{
    if (!FData || !PlotFrm)
        return;
    ShowCentredOnMainForm(*PlotFrm);
    PlotFrm->ShowData(ProcessingHost(), CommandTag(sender));
}

namespace {

// Off while the report is built, then on again.
const QStringList kReportOff = {
    QStringLiteral("Fichier1"),        QStringLiteral("Communication1"),   QStringLiteral("Processing1"),
    QStringLiteral("Comments1"),       QStringLiteral("Graph1"),           QStringLiteral("Soundingsection1"),
    QStringLiteral("Viewsounding1"),   QStringLiteral("SPpseudosection1"), QStringLiteral("Voir2"),
    QStringLiteral("ToolButton1"),     QStringLiteral("ToolButton2"),      QStringLiteral("ToolButton6"),
    QStringLiteral("ToolButton8"),
};
// Off while the report is built, then back to their state before.
const QStringList kReportRemembered = {QStringLiteral("IPpseudosection1"), QStringLiteral("ViewIPwindows1"),
                                       QStringLiteral("ViewLatLong1")};

}  // namespace

// Builds the report of the kept rows over the visible columns, captioned by the current header
// set, then shows it modally. The inner block ends first, so the commands are restored and the
// operation and panel scopes have ended while the report is read.
void TMainFrm::Formatedtype1Click(QObject*)
{
    if (!FData)
        return;
    QStringList report;
    {
        TLongOperation operation(*this);
        // Enabled states of kReportRemembered, in the same order; the restore step reads them back
        // by position.
        std::vector<bool> remembered;
        for (const QString& name : kReportRemembered)
            remembered.push_back(CommandEnabled(name));
        // Empties status panel 0; hidden again with the grid shown and the bar at 0.
        const TBusyPanelScope panel(ProcessingHost(), QStringLiteral("Creating formated file"));
        TabMesureCLstView->hide();
        SetCommandsEnabled(kReportOff + kReportRemembered, false);
        SetCommandEnabled(QStringLiteral("ViewonGOOGLEEarth1"), false);
        // Whatever the report does, the commands come back as they were.
        const auto restore = qScopeGuard([&] {
            SetCommandsEnabled(kReportOff, true);
            for (qsizetype i = 0; i < kReportRemembered.size(); ++i)
                SetCommandEnabled(kReportRemembered[i], remembered[std::size_t(i)]);
            SetCommandEnabled(QStringLiteral("ViewonGOOGLEEarth1"), remembered.back());
            // Enabled only when the data has IP windows; it is in neither list, so it is set from
            // the data rather than from a remembered state.
            SetCommandEnabled(QStringLiteral("ComputeColeColeparameters1"), FData && FData->FHasIpWindows != 0);
        });
        ProgressBar1->setValue(0);
        const int headerSet = FColumnHeaderIndex;
        FData->ReportRecords(report, FRowKeep,
                             {FColumnVisible, [headerSet](int column) { return ColumnCaptions().Caption(headerSet, column); }},
                             &operation.Scope());
    }
    report.prepend(StatusText(1));
    TReportFrm window(this, m_ui, report);
    // The hook gets the window before its modal loop starts; the window is a local and is gone
    // once the handler returns.
    if (OnReportShown)
        OnReportShown(&window);
    window.exec();
}

void TMainFrm::File1Click(QObject*)
{
    FileDialog& dialog = m_files->OpenDialog;
    dialog.fileName.clear();
    dialog.SetFilter(QStringLiteral("Text file (*.txt)|*.txt|Rich Text Format (*.rtf)|*.rtf"));
    dialog.fileTypeIndex = 1;
    if (!dialog.Execute(*m_ui) || ReportFile::IsRefused(dialog.fileName))
        return;
    TReportFrm window(this, m_ui, dialog.fileName);
    if (OnReportShown)
        OnReportShown(&window);
    window.exec();
}

// Needs data with a non-zero device type. The window lives in its own block, so it is destroyed
// before the data is written back by SaveToStream, which runs whether or not the comment changed.
void TMainFrm::Comments1Click(QObject*)
{
    if (!FData || FData->FDeviceType == 0)
        return;
    {
        TReportFrm window(this, m_ui, *FData);
        if (OnReportShown)
            OnReportShown(&window);
        window.exec();
        // An edited comment is data the user would lose on quitting.
        if (window.CommentChanged())
            SetSaved(false);
    }
    FData->SaveToStream(1, false, 0, 0);
}
