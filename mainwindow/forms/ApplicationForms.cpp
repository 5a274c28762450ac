#include "mainwindow/forms/ApplicationForms.h"

#include "mainwindow/forms/TMainFrm.h"
#include "plots/forms/TChooseIpFrm.h"
#include "plots/forms/TGraphScaleFrm.h"
#include "plots/forms/TPEGraphFrm.h"
#include "plots/forms/TPlotFrm.h"
#include "plots/forms/TViewGraphFrm.h"
#include "plots/forms/TViewIpFrm.h"
#include "plots/forms/TViewSoundingFrm.h"

namespace {

using FormFactory = std::unique_ptr<QWidget> (*)();

struct FormSlot {
    const char* className;
    // Creates the form hidden and sets its global pointer; null while the
    // program has no such form yet.
    FormFactory create;
};

// The forms after the main window, in the order they are created.
constexpr FormSlot kLaterForms[] = {
    {"TInputBoxFrm", nullptr},
    {"TViewIpFrm", &CreateViewIpFrm},
    {"TViewGraphFrm", &CreateViewGraphFrm},
    {"TViewSoundingFrm", &CreateViewSoundingFrm},
    {"TPEGraphFrm", &CreatePEGraphFrm},
    {"TGraphScaleFrm", &CreateGraphScaleFrm},
    {"TPlotFrm", &CreatePlotFrm},
    {"TChooseIpFrm", &CreateChooseIpFrm},
    {"TMergeElectrodeAutoFrm", nullptr},
    {"TViewOnGoogleFrm", nullptr},
    {"TViewLatLongFrm", nullptr},
    {"TReplaceNodeMapFrm", nullptr},
};

}  // namespace

std::vector<std::unique_ptr<QWidget>> CreateApplicationForms(const TMainFrmSetup& setup)
{
    std::vector<std::unique_ptr<QWidget>> forms;
    forms.push_back(std::make_unique<TMainFrm>(setup));
    for (const FormSlot& slot : kLaterForms) {
        if (slot.create)
            forms.push_back(slot.create());
    }
    return forms;
}
