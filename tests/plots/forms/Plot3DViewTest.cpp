// The 3D view itself, on a display with OpenGL (xvfb-run and software OpenGL).
#include "plots/forms/TPlotFrm.h"

#include "platform/forms/Chart3D.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/RenderReview.h"
#include "tests/support/SurveyBuilder.h"

#include <QGuiApplication>
#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A pixel counts as red when red is above 150 and green and blue are both under 70.
bool Red(QRgb c)
{
    return qRed(c) > 150 && qGreen(c) < 70 && qBlue(c) < 70;
}

TEST(Plot3DView, RendersTheRampAndPicksAPoint)
{
    // Without an OpenGL context the view cannot render, so the test is skipped rather than failed.
    if (!Chart3D::OpenGLAvailable())
        GTEST_SKIP() << "No OpenGL context can be made on the platform " << QGuiApplication::platformName().toStdString();
    HeadlessHost host;
    // Thirteen electrodes on one level give ten rows with Rho 10 to 100; only the last row, #9 at
    // Rho 100, is expected to be drawn red.
    host.Load(SurveyBuilder()
                  .Electrodes(13, 5.0f)
                  .Levels(1)
                  .Each([](int row, TQuintMesure& r) { r.Rho = 10.0f * float(row + 1); })
                  .Build());
    TPlotFrm frm(nullptr, &host.ui);
    frm.resize(1242, 790);
    frm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frm));
    // The point size is set before ShowData, so the build uses it.
    frm.PointSizeTrBar->setValue(3);
    frm.ShowData(host, 0);
    // Lets the view render before pictures are taken.
    QTest::qWait(200);

    const QImage full = KeepForReview(frm.RenderImage(QSize(1000, 700)), QStringLiteral("plot3d"));
    ASSERT_FALSE(full.isNull());
    EXPECT_EQ(full.size(), QSize(1000, 700));

    // The one red point (Rho 100) found in a picture of the view at its size
    // on the screen, then clicked there.
    const QSize viewSize = frm.Pe3do1->size();
    const QImage view = frm.Pe3do1->Render(viewSize).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(view.isNull());
    // The centroid of all red pixels; the check below makes sure that centroid falls on a red
    // pixel before it is clicked.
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
    // The expected label uses the regional decimal separator, so it matches in any locale.
    const QString expected = QStringLiteral("#9   Rho =100") + NumberSeparators::Regional().decimal + QStringLiteral("0 ohm.m");
    // Polls for up to 3 s until the label shows the picked row.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frm.DataValueTxt->text() == expected; }, 3000))
        << frm.DataValueTxt->text().toStdString();
}

// Parallel lines of 24 electrodes, Rho varying along them.
void LoadLines(HeadlessHost& host, int lines)
{
    // Rho is 50 + row % 37 * 10, spanning 50 to 410 along each line.
    host.Load(SurveyBuilder()
                  .Electrodes(24, 5.0f)
                  .Levels(6)
                  .Lines(lines, 10.0f)
                  .Each([](int row, TQuintMesure& r) { r.Rho = 50.0f + float(row % 37) * 10.0f; })
                  .Build());
}

TEST(Plot3DView, ElectrodesDrawnDarkBlueAboveTheLines)
{
    if (!Chart3D::OpenGLAvailable())
        GTEST_SKIP() << "No OpenGL context can be made on the platform " << QGuiApplication::platformName().toStdString();
    HeadlessHost host;
    LoadLines(host, 4);
    TPlotFrm frm(nullptr, &host.ui);
    frm.resize(1242, 790);
    frm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frm));
    // Counts pixels with red and green under 40 and blue between 60 and 170.
    const auto darkBlue = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                count += qRed(c) < 40 && qGreen(c) < 40 && qBlue(c) > 60 && qBlue(c) < 170;
            }
        return count;
    };
    frm.ShowData(host, 0);
    // The count without electrodes is the baseline for the same render after ShowElectrodes is
    // clicked.
    const int without = darkBlue(frm.Pe3do1->Render(QSize(800, 560)).convertToFormat(QImage::Format_RGB32));
    frm.ShowElectrodes->click();
    const QImage with = KeepForReview(frm.RenderImage(QSize(1000, 700)), QStringLiteral("plot3d_lines"));
    // Four lines of 24 electrodes make 96 electrode subsets, so the points start at subset 96.
    EXPECT_EQ(frm.Model().FirstPointSubset(), 96);
    // At least 50 more dark blue pixels must appear once the electrodes are drawn.
    EXPECT_GT(darkBlue(frm.Pe3do1->Render(QSize(800, 560)).convertToFormat(QImage::Format_RGB32)), without + 50);
}

// The axes' labels are black text on white; the grid is lighter and the
// points are coloured.
bool Text(QRgb c)
{
    // Near-grey (channels within 30 of each other) and darker than 160 counts as label text.
    const int high = std::max({qRed(c), qGreen(c), qBlue(c)});
    const int low = std::min({qRed(c), qGreen(c), qBlue(c)});
    return high - low < 30 && high < 160;
}

TEST(Plot3DView, LabelsStandWholeInTheViewAtEverySize)
{
    if (!Chart3D::OpenGLAvailable())
        GTEST_SKIP() << "No OpenGL context can be made on the platform " << QGuiApplication::platformName().toStdString();
    HeadlessHost host;
    LoadLines(host, 12);
    TPlotFrm frm(nullptr, &host.ui);
    // The window is never shown; Render on the view alone is enough for these checks.
    frm.ShowData(host, 0);

    // The view in the window as it opens (1242 x 790), and in a wide one
    // (1500 x 700), where the graph fits the view's height, not its width.
    for (const QSize viewSize : {QSize(880, 723), QSize(1138, 633)}) {
        const QString name = QStringLiteral("plot3d_labels_%1x%2").arg(viewSize.width()).arg(viewSize.height());
        SCOPED_TRACE(name.toStdString());
        const QImage view = KeepForReview(frm.Pe3do1->Render(viewSize).convertToFormat(QImage::Format_RGB32), name);
        ASSERT_EQ(view.size(), viewSize);
        // The union of every text pixel grows into the bounding box of all labels.
        QRect text;
        for (int y = 0; y < view.height(); ++y)
            for (int x = 0; x < view.width(); ++x)
                if (Text(view.pixel(x, y)))
                    text |= QRect(x, y, 1, 1);
        ASSERT_FALSE(text.isEmpty()) << "no label drawn";
        // Labels must stay 2 px clear of every edge.
        EXPECT_TRUE(view.rect().adjusted(2, 2, -2, -2).contains(text))
            << "labels reach " << text.left() << ", " << text.top() << " .. " << text.right() << ", " << text.bottom();
    }
}

}  // namespace

