// The View commands that show the plot windows.
#include "mainwindow/forms/TMainFrm.h"
#include "plots/forms/TPlotFrm.h"

#include <QCoreApplication>

void TMainFrm::Pseudo3D1Click(QObject* sender)
{
    if (!FData || !PlotFrm)
        return;
    // A window built from a data set that goes must not keep showing it.
    connect(this, &TMainFrm::DataSetReplaced, PlotFrm, &TPlotFrm::DataSetReplaced, Qt::UniqueConnection);
    PlotFrm->show();
    PlotFrm->ShowData(ProcessingHost(), CommandTag(sender));
    PlotFrm->raise();
    PlotFrm->activateWindow();
}
