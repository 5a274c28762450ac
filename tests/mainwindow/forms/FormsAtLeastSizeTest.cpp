// Every form of the program shrunk as far as it goes, each as the program
// fills it from the sample line.
#include "mainwindow/forms/TMainFrm.h"

#include "tests/mainwindow/forms/MainFrmSetup.h"

#include "download/PhoneBook.h"
#include "download/TKytralV9.h"
#include "download/TKytralZorvan.h"
#include "download/TPortVirt.h"
#include "download/TTavik6.h"
#include "download/forms/TKytralV9Frm.h"
#include "download/forms/TKytralZorvanFrm.h"
#include "download/forms/TNumeroFrm.h"
#include "download/forms/TTavik6Frm.h"
#include "exports/forms/TExportSoundingFrm.h"
#include "exports/forms/TInC2P2Frm.h"
#include "exports/forms/TInputBoxFrm.h"
#include "exports/forms/TSelectExportArrayFrm.h"
#include "exports/forms/TWaterSurveysFrm.h"
#include "mainwindow/ColumnCaptions.h"
#include "mainwindow/forms/ApplicationForms.h"
#include "mainwindow/forms/CustomHeaderFrm.h"
#include "mainwindow/forms/OptionsFrm.h"
#include "mainwindow/forms/TOpenOrAddFrm.h"
#include "platform/MakerSites.h"
#include "platform/ProgramVersion.h"
#include "platform/forms/PictureExport.h"
#include "platform/forms/TAboutBoxFrm.h"
#include "plots/forms/TAxisMinMaxFrm.h"
#include "plots/forms/TChooseIpFrm.h"
#include "plots/forms/TGraphScaleFrm.h"
#include "plots/forms/TPEGraphFrm.h"
#include "plots/forms/TPlotFrm.h"
#include "plots/forms/TReportFrm.h"
#include "plots/forms/TViewIpFrm.h"
#include "plots/forms/TViewSoundingFrm.h"
#include "positioning/GpsPointList.h"
#include "positioning/forms/TInsertGPSFrm.h"
#include "positioning/forms/TKytralSequoraFrm.h"
#include "positioning/forms/TMergeElectrodeAutoFrm.h"
#include "positioning/forms/TPelidromeFrm.h"
#include "positioning/forms/TSelectGPSPointFrm.h"
#include "positioning/forms/TTopographyFrm.h"
#include "positioning/forms/TTrueGpsPosFrm.h"
#include "positioning/forms/TViewLatLongFrm.h"
#include "positioning/forms/TViewOnGoogleFrm.h"
#include "processing/forms/TAverageFrm.h"
#include "processing/forms/TChangeArrayFrm.h"
#include "processing/forms/TFilterFrm.h"
#include "processing/forms/TIncrementSpacingFrm.h"
#include "processing/forms/TModifyCurrentFrm.h"
#include "processing/forms/TRejectNodeFrm.h"
#include "processing/forms/TReplaceNodeMapFrm.h"
#include "processing/forms/TSelectElectrodeFrm.h"
#include "processing/forms/TSelectLevelFrm.h"
#include "tests/support/FormFit.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/RenderReview.h"
#include "tests/support/ScriptedInteraction.h"

#include <QAction>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

// The program's windows with the sample line open, the main window shown.
struct Rig {
    // Builds every form the way the program does, but with the test's setup, takes the first as
    // the main window, loads the sample line and shows it; each test waits for exposure itself.
    Rig()
    {
        forms = CreateApplicationForms(TestMainFrmSetup(dir, ui));
        main = qobject_cast<TMainFrm*>(forms.front().get());
        main->LoadFile(QStringLiteral(VORLEX_SAMPLES_DIR "/line-dipole-dipole.bin"), true);
        main->show();
    }

    QTemporaryDir dir;
    ScriptedInteraction ui;
    // Declared after the folder and the interaction, so the forms are destroyed first, while what
    // their setup points at still exists; main points into this vector and owns nothing.
    std::vector<std::unique_ptr<QWidget>> forms;
    TMainFrm* main = nullptr;
};

using Check = std::function<void(QWidget&)>;
using Opener = std::function<void(Rig&, const Check&)>;

// One row of the table: a name, which names the test and is what PrintTo prints, and the opener
// that brings the form up and hands it to the check.
struct FormCase {
    const char* name;
    Opener open;
};

// Lets googletest print a parameter by its name instead of its bytes.
void PrintTo(const FormCase& c, std::ostream* os)
{
    *os << c.name;
}

// A form made on its own over the main window, as its command makes it.
template <typename Make>
Opener Made(Make make)
{
    // The form belongs to the local pointer, so it is destroyed as soon as the check returns; a
    // failed assertion returns from this lambda only, so the check does not run and the test's
    // checked flag stays false.
    return [make](Rig& rig, const Check& check) {
        const std::unique_ptr<QWidget> form = make(rig);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        check(*form);
    };
}

template <typename Form>
Opener MadeOver()
{
    // For forms whose constructor takes only the parent, here the main window.
    return Made([](Rig& rig) { return std::make_unique<Form>(rig.main); });
}

// A window the main window shows with a command and keeps.
Opener Shown(const char* command, QWidget* (*window)())
{
    // The window is read through window() after the command has run, so the check gets what the
    // command showed; that window stays owned by the application's forms.
    return [command, window](Rig& rig, const Check& check) {
        rig.main->Command(QString::fromLatin1(command))->trigger();
        QWidget* shown = window();
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        check(*shown);
    };
}

// A dialog the main window shows modally for what open does.
Opener Modal(std::function<void(Rig&)> open)
{
    // The watch is armed before open runs, because a modal dialog shown by open does not return
    // until it closes; the callback checks the dialog and closes it, which lets open return, and
    // seen stays false if no modal dialog appeared.
    return [open](Rig& rig, const Check& check) {
        bool seen = false;
        WhenModalShown([&](QWidget* modal) {
            seen = true;
            check(*modal);
            modal->close();
        });
        open(rig);
        EXPECT_TRUE(seen) << "no dialog was shown";
    };
}

TStoreDownloadLink NoLink(Rig& rig)
{
    // Only the interaction and the port kind are set; every other member keeps its default.
    TStoreDownloadLink link;
    link.ui = &rig.ui;
    link.portKind = PortKindUsb;
    return link;
}

// Each name becomes the suffix of its test's name, so names must be unique and made only of
// letters, digits and underscores.
const FormCase Forms[] = {
    {"main_window", [](Rig& rig, const Check& check) { check(*rig.main); }},
    {"options", Made([](Rig&) {
         // Static, so these values outlive the form built from them; they are shared by every run
         // of this case.
         static int typeGraph = 0;
         static int headerIndex = 0;
         static QTimer autosave;
         return std::make_unique<TOptionsFrm>(nullptr, TOptionsTarget{typeGraph, headerIndex, autosave, ColumnCaptions()});
     })},
    {"custom_header", MadeOver<TCustomHeaderFrm>()},
    {"open_or_add", MadeOver<TOpenOrAddFrm>()},
    {"about", Made([](Rig&) {
         // Static, like the options targets, so the launcher outlives the form.
         static RecordingProcessLauncher launcher;
         return std::make_unique<TAboutBoxFrm>(nullptr, ProgramVersionBlock(), MakerSites::Defaults(), launcher);
     })},
    {"picture_export", Made([](Rig& rig) { return std::make_unique<PictureExportDialog>(QSize(1024, 768), rig.main); })},
    {"phone_book", Made([](Rig& rig) {
         static QString dial;
         // Both phone book paths point into the test's folder.
         return std::make_unique<TNumeroFrm>(rig.main, &dial,
                                             PhoneBookFile(rig.dir.filePath(QStringLiteral("PhoneNum.Dial")),
                                                           rig.dir.filePath(QStringLiteral("old.Dial"))),
                                             rig.ui);
     })},
    {"zorvan_download", Made([](Rig& rig) {
         static TKytralZorvan data;
         return std::make_unique<TKytralZorvanFrm>(rig.main, QByteArray(), 0, PortKindUsb, &data,
                                                   TZorvanDownloadHost{nullptr, true, false, nullptr, nullptr, &rig.ui});
     })},
    {"tavik6_download", Made([](Rig& rig) {
         static TTavik6 data;
         // This case and the next differ only in the first flag and the data object, with true
         // going with the _20 data.
         return std::make_unique<TTavik6Frm>(rig.main, false, true, NoLink(rig), &data);
     })},
    {"tavik6_20_download", Made([](Rig& rig) {
         static TTavik6_20 data;
         return std::make_unique<TTavik6Frm>(rig.main, true, true, NoLink(rig), &data);
     })},
    {"v9_download", Made([](Rig& rig) {
         static TKytralV9 data;
         return std::make_unique<TKytralV9Frm>(rig.main, NoLink(rig), &data);
     })},
    {"value_filter", Modal([](Rig& rig) { rig.main->Command(QStringLiteral("Filtering1"))->trigger(); })},
    {"sliding_average", Made([](Rig& rig) { return std::make_unique<TAverageFrm>(rig.main, rig.main->ProcessingHost()); })},
    {"despike", Made([](Rig& rig) { return std::make_unique<TDeSpikeFrm>(rig.main, rig.main->ProcessingHost()); })},
    {"change_array", MadeOver<TChangeArrayFrm>()},
    {"increment_spacing", MadeOver<TIncrementSpacingFrm>()},
    {"modify_current", MadeOver<TModifyCurrentFrm>()},
    {"reject_node", MadeOver<TRejectNodeFrm>()},
    {"replace_node", MadeOver<TReplaceNodeMapFrm>()},
    {"select_electrode", MadeOver<TSelectElectrodeFrm>()},
    {"select_level", MadeOver<TSelectLevelFrm>()},
    {"axis_min_max", MadeOver<TAxisMinMaxFrm>()},
    {"choose_ip", Made([](Rig& rig) {
         auto form = std::make_unique<TChooseIpFrm>(rig.main);
         // Fills the form from the data set the Rig loaded, so the form is measured with
         // measurements in it.
         form->SetMeasurements(*rig.main->FData, 0, 1);
         return form;
     })},
    {"report", Made([](Rig& rig) {
         return std::make_unique<TReportFrm>(rig.main, &rig.ui, QStringList{QStringLiteral("Kept rows : 332")});
     })},
    {"column_graph", Modal([](Rig& rig) { rig.main->TabMesureCLstViewColumnClick(7); })},
    {"pseudo_section", Shown("Graph1", [] { return static_cast<QWidget*>(PEGraphFrm); })},
    {"section_scale", [](Rig& rig, const Check& check) {
         // The scale form is attached to the pseudo-section window, so Graph1 must run first to
         // show it; the scale form itself is shown directly.
         rig.main->Command(QStringLiteral("Graph1"))->trigger();
         GraphScaleFrm->Attach(rig.main->ProcessingHost(), *PEGraphFrm);
         GraphScaleFrm->show();
         ASSERT_TRUE(QTest::qWaitForWindowExposed(GraphScaleFrm));
         check(*GraphScaleFrm);
     }},
    {"view_3d", Shown("Rho3D1", [] { return static_cast<QWidget*>(PlotFrm); })},
    {"ip_windows", Shown("ViewIPwindows1", [] { return static_cast<QWidget*>(ViewIpFrm); })},
    {"sounding_rejection", Shown("Exterminatebaddatapoint1", [] { return static_cast<QWidget*>(ViewSoundingFrm); })},
    {"water_surveys", MadeOver<TWaterSurveysFrm>()},
    {"extract_sounding", MadeOver<TExportSoundingFrm>()},
    {"remote_electrodes", Made([](Rig& rig) {
         auto form = std::make_unique<TInC2P2Frm>(rig.main, [](int) {});
         // Checked before the form is shown, so the form is shrunk and checked in that state.
         form->CheckBox1->setChecked(true);
         return form;
     })},
    {"export_array", Made([](Rig& rig) {
         auto form = std::make_unique<TSelectExportArrayFrm>(rig.main);
         // Three choices, so the list is not empty when the form is measured.
         form->SetChoices({QStringLiteral("Dipole Dipole"), QStringLiteral("Pole Dipole"), QStringLiteral("Wenner")});
         return form;
     })},
    {"inversion_options_2d", Made([](Rig& rig) {
         auto form = std::make_unique<TInputBoxFrm>(rig.main);
         // This case and the next build the same form in each of its two layouts.
         form->SetLayout(true);
         return form;
     })},
    {"inversion_options_3d", Made([](Rig& rig) {
         auto form = std::make_unique<TInputBoxFrm>(rig.main);
         form->SetLayout(false);
         return form;
     })},
    {"insert_gps", Made([](Rig& rig) {
         // Each GPS form gets its own empty point list.
         return std::make_unique<TInsertGPSFrm>(rig.main, std::make_shared<GpsPointList>(), rig.ui);
     })},
    {"select_gps_point", Made([](Rig& rig) {
         return std::make_unique<TSelectGPSPointFrm>(rig.main, std::make_shared<GpsPointList>());
     })},
    {"receiver_current", MadeOver<TPelidromeFrm>()},
    {"view_on_google", MadeOver<TViewOnGoogleFrm>()},
    {"true_gps_positions", MadeOver<TTrueGpsPosFrm>()},
    {"topography", Made([](Rig& rig) { return std::make_unique<TTopographyFrm>(rig.main, rig.ui); })},
    {"merge_electrodes", MadeOver<TMergeElectrodeAutoFrm>()},
    {"sequence_import", MadeOver<TKytralSequoraFrm>()},
    {"position_map", Shown("Viewnodesposition1", [] { return static_cast<QWidget*>(ViewLatLongFrm); })},
    // With the panel in which a remote electrode is picked open.
    {"position_map_remote", [](Rig& rig, const Check& check) {
         rig.main->Command(QStringLiteral("Viewnodesposition1"))->trigger();
         ASSERT_TRUE(QTest::qWaitForWindowExposed(ViewLatLongFrm));
         // Triggered after the window is exposed, so the panel opens in the shown window before
         // the check.
         ViewLatLongFrm->DefineRemote->trigger();
         check(*ViewLatLongFrm);
     }},
};

// Parameterised over FormCase; INSTANTIATE_TEST_SUITE_P below makes one test per row of Forms.
class FormsAtLeastSize : public ::testing::TestWithParam<FormCase> {};

// Shrunk as far as it lets itself be, a form still shows every control whole
// and apart, each with its text.
TEST_P(FormsAtLeastSize, KeepEveryControlAndItsTextWhole)
{
    const FormCase& c = GetParam();
    // A fresh Rig per case, so no form's state carries into the next.
    Rig rig;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(rig.main));
    bool checked = false;
    // The check shrinks the form as far as it lets itself go, keeps a grab of it, then lists
    // layout faults; any fault fails the test and prints the size reached and one fault per line.
    c.open(rig, [&](QWidget& form) {
        checked = true;
        ShrinkToLeast(form);
        KeepForReview(form.grab().toImage(), QStringLiteral("least-%1").arg(QLatin1String(c.name)));
        const QStringList faults = LayoutFaults(form);
        EXPECT_TRUE(faults.isEmpty()) << "at " << form.width() << " x " << form.height() << ":\n"
                                      << faults.join(QLatin1Char('\n')).toStdString();
    });
    // False when the opener stopped before the check, as when one of its assertions failed or no
    // modal dialog appeared.
    EXPECT_TRUE(checked);
}

std::string CaseName(const ::testing::TestParamInfo<FormCase>& info)
{
    // The row's name, so a test reads, for example,
    // Table/FormsAtLeastSize.KeepEveryControlAndItsTextWhole/options.
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Table, FormsAtLeastSize, ::testing::ValuesIn(Forms), CaseName);

}  // namespace
