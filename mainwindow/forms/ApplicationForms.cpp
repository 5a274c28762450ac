#include "mainwindow/forms/ApplicationForms.h"

#include "exports/forms/TInputBoxFrm.h"
#include "mainwindow/forms/TMainFrm.h"
#include "plots/forms/TChooseIpFrm.h"
#include "plots/forms/TGraphScaleFrm.h"
#include "plots/forms/TPEGraphFrm.h"
#include "plots/forms/TPlotFrm.h"
#include "plots/forms/TViewGraphFrm.h"
#include "plots/forms/TViewIpFrm.h"
#include "plots/forms/TViewSoundingFrm.h"
#include "positioning/forms/TViewLatLongFrm.h"

#include <QApplication>

namespace {

// Each form asks the user through the main window's interaction, the one door
// a scripted run answers.
using FormFactory = std::unique_ptr<QWidget> (*)(Interaction* ui);

// The position map takes the main window's place and reads its data set.
std::unique_ptr<QWidget> CreatePositionMap(Interaction* ui)
{
    std::unique_ptr<QWidget> form = CreateViewLatLongFrm(ui);
    if (MainFrm) {
        form->setGeometry(MainFrm->geometry());
        ViewLatLongFrm->SetHost(MainFrm);
    }
    return form;
}

struct FormSlot {
    const char* className;
    // Creates the form hidden and sets its global pointer; null while the
    // program has no such form yet.
    FormFactory create;
};

// The forms after the main window, in the order they are created.
constexpr FormSlot kLaterForms[] = {
    // These two ask nothing of their own: the input box asks through the
    // window that opens it.
    {"TInputBoxFrm", [](Interaction*) { return CreateInputBoxFrm(); }},
    {"TViewIpFrm", &CreateViewIpFrm},
    {"TViewGraphFrm", &CreateViewGraphFrm},
    {"TViewSoundingFrm", &CreateViewSoundingFrm},
    {"TPEGraphFrm", &CreatePEGraphFrm},
    {"TGraphScaleFrm", &CreateGraphScaleFrm},
    {"TPlotFrm", &CreatePlotFrm},
    {"TChooseIpFrm", [](Interaction*) { return CreateChooseIpFrm(); }},
    {"TMergeElectrodeAutoFrm", nullptr},
    {"TViewOnGoogleFrm", nullptr},
    {"TViewLatLongFrm", &CreatePositionMap},
    {"TReplaceNodeMapFrm", nullptr},
};

}  // namespace

std::vector<std::unique_ptr<QWidget>> CreateApplicationForms(const TMainFrmSetup& setup)
{
    std::vector<std::unique_ptr<QWidget>> forms;
    auto main = std::make_unique<TMainFrm>(setup);
    Interaction& ui = main->UserInteraction();
    forms.push_back(std::move(main));
    for (const FormSlot& slot : kLaterForms) {
        if (slot.create)
            forms.push_back(slot.create(&ui));
    }
    return forms;
}

void EndProgramWithMainWindow(TMainFrm& main)
{
    QApplication::setQuitOnLastWindowClosed(false);
    // exit(), not quit(): a window that refuses to close must not hold the program.
    main.OnClosed = [] { QCoreApplication::exit(0); };
}
