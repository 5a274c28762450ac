// The 3D view itself, on a display with OpenGL (xvfb-run and software OpenGL).
#include "plots/forms/TPlotFrm.h"

#include "platform/forms/Chart3D.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/RenderReview.h"
#include "tests/support/SurveyBuilder.h"

#include <QLabel>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace {

bool Red(QRgb c)
{
    return qRed(c) > 150 && qGreen(c) < 70 && qBlue(c) < 70;
}

TEST(Plot3DView, RendersTheRampAndPicksAPoint)
{
    if (!Chart3D::OpenGLAvailable())
        GTEST_SKIP() << "No OpenGL context can be made on this platform";
    HeadlessHost host;
    host.Load(SurveyBuilder()
                  .Electrodes(13, 5.0f)
                  .Levels(1)
                  .Each([](int row, TQuintMesure& r) { r.Rho = 10.0f * float(row + 1); })
                  .Build());
    TPlotFrm frm(nullptr, &host.ui);
    frm.resize(1242, 790);
    frm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frm));
    frm.PointSizeTrBar->setValue(3);
    frm.ShowData(host, 0);
    QTest::qWait(200);

    const QImage full = KeepForReview(frm.RenderImage(QSize(1000, 700)), QStringLiteral("plot3d"));
    ASSERT_FALSE(full.isNull());
    EXPECT_EQ(full.size(), QSize(1000, 700));

    // The one red point (Rho 100) found in a picture of the view at its size
    // on the screen, then clicked there.
    const QSize viewSize = frm.Pe3do1->size();
    const QImage view = frm.Pe3do1->Render(viewSize).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(view.isNull());
    long sumX = 0, sumY = 0, count = 0;
    for (int y = 0; y < view.height(); ++y) {
        for (int x = 0; x < view.width(); ++x) {
            if (Red(view.pixel(x, y))) {
                sumX += x;
                sumY += y;
                ++count;
            }
        }
    }
    ASSERT_GT(count, 0) << "no red point drawn";
    const QPoint centre(int(sumX / count), int(sumY / count));
    EXPECT_TRUE(Red(view.pixel(centre)));
    frm.Pe3do1->PickAt(centre);
    const QString expected = QStringLiteral("#9   Rho =100") + NumberSeparators::Regional().decimal + QStringLiteral("0 ohm.m");
    EXPECT_TRUE(QTest::qWaitFor([&] { return frm.DataValueTxt->text() == expected; }, 3000))
        << frm.DataValueTxt->text().toStdString();
}

}  // namespace
