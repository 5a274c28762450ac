// The pseudo-section commands of the View menu: each fills the pseudo-section
// window with one quantity of the kept rows and shows it.
#include "mainwindow/forms/TMainFrm.h"
#include "plots/forms/TPEGraphFrm.h"
#include "plots/forms/TPlotFrm.h"

namespace {

void ShowPseudoSection(TProcessingHost& host, TPlotQuantity quantity)
{
    if (PEGraphFrm)
        PEGraphFrm->ShowQuantity(host, quantity);
}

}  // namespace

void TMainFrm::Graph1Click(QObject*)
{
    ShowPseudoSection(ProcessingHost(), pqRho);
}

void TMainFrm::IPpseudosection1Click(QObject*)
{
    ShowPseudoSection(ProcessingHost(), pqM);
}

void TMainFrm::SPpseudosection1Click(QObject*)
{
    ShowPseudoSection(ProcessingHost(), pqSP);
}

void TMainFrm::ForgetPlottedData()
{
    // The windows drew the data set that is gone; they are emptied rather
    // than left showing it.
    if (PEGraphFrm)
        PEGraphFrm->Clear();
    if (PlotFrm)
        PlotFrm->DataSetReplaced();
}
