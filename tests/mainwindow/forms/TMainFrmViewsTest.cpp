// The View commands of the main window that show the plot windows.
#include "mainwindow/forms/TMainFrm.h"

#include "tests/mainwindow/forms/MainFrmSetup.h"

#include "mainwindow/forms/ApplicationForms.h"
#include "plots/forms/TPlotFrm.h"
#include "plots/forms/TViewGraphFrm.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"

#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class MainFrmViews : public ::testing::Test {
protected:
    // A window that opened a generated file of 18 rows, with its start-up forms.
    void Open()
    {
        forms = CreateApplicationForms(TestMainFrmSetup(m_dir, ui));
        form = qobject_cast<TMainFrm*>(forms.front().get());
        auto data = SurveyBuilder()
                        .Electrodes(10, 5.0f)
                        .Levels(3)
                        .Each([](int row, TQuintMesure& r) { r.Rho = float(10 + row); })
                        .Build();
        const QString file = m_dir.filePath(QStringLiteral("line.bin"));
        data->SaveToFile(file);
        form->LoadFile(file, true);
    }

    QTemporaryDir m_dir;
    ScriptedInteraction ui;
    std::vector<std::unique_ptr<QWidget>> forms;
    TMainFrm* form = nullptr;
};

TEST_F(MainFrmViews, The3DWindowIsCreatedHiddenAfterTheGraphWindow)
{
    forms = CreateApplicationForms(TestMainFrmSetup(m_dir, ui));
    std::vector<QWidget*> order;
    for (const auto& f : forms)
        order.push_back(f.get());
    const auto graph = std::find(order.begin(), order.end(), static_cast<QWidget*>(ViewGraphFrm));
    const auto plot = std::find(order.begin(), order.end(), static_cast<QWidget*>(PlotFrm));
    ASSERT_NE(plot, order.end());
    EXPECT_LT(graph, plot);
    EXPECT_FALSE(PlotFrm->isVisible());
    forms.clear();
    EXPECT_EQ(PlotFrm, nullptr);
}

TEST_F(MainFrmViews, The3DCommandsShowTheKeptRowsByTheirTag)
{
    Open();
    form->FRowKeep[4].Kept = false;
    form->Command(QStringLiteral("Rho3D1"))->trigger();
    EXPECT_TRUE(PlotFrm->isVisible());
    EXPECT_EQ(PlotFrm->Model().points.size(), 17u);
    EXPECT_EQ(PlotFrm->MainTitle(), QStringLiteral("3D Rho speudo section"));
    EXPECT_EQ(PlotFrm->FValueMax, 27.0);

    form->Command(QStringLiteral("IP3Dpseudosection1"))->trigger();
    EXPECT_EQ(PlotFrm->MainTitle(), QStringLiteral("3D Ip speudo section"));
    PlotFrm->hide();
}

TEST_F(MainFrmViews, AnotherDataSetEmptiesThe3DWindow)
{
    Open();
    form->Command(QStringLiteral("Rho3D1"))->trigger();
    ASSERT_FALSE(PlotFrm->Model().points.empty());
    form->SetData(SurveyBuilder().Electrodes(10, 5.0f).Levels(1).Build());
    EXPECT_TRUE(PlotFrm->Model().points.empty());
    // Its buttons do not rebuild from the new data set either.
    PlotFrm->ShowElectrodesClick();
    EXPECT_TRUE(PlotFrm->Model().points.empty());
    PlotFrm->hide();
}

}  // namespace
