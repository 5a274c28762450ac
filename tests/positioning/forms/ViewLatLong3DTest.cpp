// The position map's 3D view itself, on a display with OpenGL (xvfb-run and
// software OpenGL): what it draws, a click with Alt in it, the release and
// the user's view kept over a rebuild.
#include "positioning/forms/TViewLatLongFrm.h"

#include "common/RecordElectrodes.h"
#include "platform/forms/Chart3D.h"
#include "tests/positioning/forms/FakeMapHost.h"
#include "tests/support/KeepList.h"
#include "tests/support/RenderReview.h"
#include "tests/support/ScriptedInteraction.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QtDataVisualization/Q3DScatter>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

bool Red(QRgb c)
{
    return qRed(c) > 150 && qGreen(c) < 70 && qBlue(c) < 70;
}

bool Yellow(QRgb c)
{
    return qRed(c) > 150 && qGreen(c) > 150 && qBlue(c) < 90;
}

int Count(const QImage& image, bool (*colour)(QRgb))
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += colour(image.pixel(x, y));
    return count;
}

// The centre of the pixels of the colour within a square around a place;
// (-1, -1) when there are none.
QPoint Centre(const QImage& image, bool (*colour)(QRgb), const QPoint& around, int halfSide)
{
    long sumX = 0, sumY = 0, count = 0;
    for (int y = std::max(0, around.y() - halfSide); y < std::min(image.height(), around.y() + halfSide); ++y)
        for (int x = std::max(0, around.x() - halfSide); x < std::min(image.width(), around.x() + halfSide); ++x)
            if (colour(image.pixel(x, y))) {
                sumX += x;
                sumY += y;
                ++count;
            }
    return count ? QPoint(int(sumX / count), int(sumY / count)) : QPoint(-1, -1);
}

// The centre of the red point drawn farthest left.
QPoint LeftmostRedPoint(const QImage& image)
{
    QPoint leftmost(image.width(), 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < leftmost.x(); ++x)
            if (Red(image.pixel(x, y)))
                leftmost = QPoint(x, y);
    return Centre(image, Red, leftmost + QPoint(10, 0), 12);
}

// Whether a point of the colour is drawn within a few pixels of a place (a
// rebuilt view may settle a pixel or two aside).
bool DrawnNear(const QImage& image, bool (*colour)(QRgb), const QPoint& place)
{
    const QPoint centre = Centre(image, colour, place, 12);
    return centre.x() >= 0 && (centre - place).manhattanLength() <= 8;
}

// Two lines of four electrodes, 30 m apart, the second one higher.
void FillTwoLines(FakeMapHost& host)
{
    const std::array<TXYZPoint, 4> lines[2] = {{{{0, 0, 0}, {30, 0, 0}, {10, 0, 1}, {20, 0, 1}}},
                                               {{{0, 30, 4}, {30, 30, 4}, {10, 30, 3}, {20, 30, 3}}}};
    for (const auto& line : lines) {
        TQuintMesure& r = *host.data->AppendRecord();
        r.HasXyz = 1;
        const auto electrodes = Electrodes(r);
        for (std::size_t k = 0; k < line.size(); ++k) {
            electrodes[k].x = float(line[k].x);
            electrodes[k].y = float(line[k].y);
            electrodes[k].z = float(line[k].z);
        }
    }
    host.rows = KeepList({true, true});
}

TEST(ViewLatLong3D, PicksAnElectrodeWithAltAndKeepsTheUsersView)
{
    if (!Chart3D::OpenGLAvailable())
        GTEST_SKIP() << "No OpenGL context can be made on the platform " << QGuiApplication::platformName().toStdString();
    ScriptedInteraction ui;
    FakeMapHost host;
    FillTwoLines(host);
    TViewLatLongFrm form(&ui);
    form.SetHost(&host);
    form.resize(1000, 750);
    form.SetViewMode(1);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.RadioGroup1Item3D->click();
    EXPECT_TRUE(form.ShowSelectedRow(1));
    QTest::qWait(200);
    Chart3D& view = *form.Pe3do1;
    const auto render = [&view] { return view.Render(view.size()).convertToFormat(QImage::Format_RGB32); };

    const QImage first = KeepForReview(render(), QStringLiteral("ViewLatLong3D"));
    ASSERT_FALSE(first.isNull());
    const QPoint a = LeftmostRedPoint(first);
    ASSERT_GE(a.x(), 0) << "no red electrode drawn";
    EXPECT_TRUE(Red(first.pixel(a)));
    EXPECT_EQ(Count(first, Yellow), 0);

    QTest::mouseClick(view.Graph(), Qt::LeftButton, Qt::AltModifier, a);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.FSelection3D.size() == 1; }, 3000));
    const TXYZPoint picked = form.FSelection3D[0];
    EXPECT_EQ(picked.x, 0.0);  // the leftmost current electrodes stand at x = 0
    EXPECT_EQ(form.Model3D().subsets[Scatter3DModel::Selected], std::vector<TXYZPoint>{picked});
    const QImage selected = KeepForReview(render(), QStringLiteral("ViewLatLong3D_selected"));
    EXPECT_TRUE(DrawnNear(selected, Yellow, a));
    EXPECT_FALSE(DrawnNear(selected, Red, a));

    form.EditCoordsButton->click();
    ASSERT_EQ(host.replacements.size(), 1u);
    EXPECT_EQ(host.replacements[0], (std::vector<double>{picked.x, picked.y, picked.z, 1, 1}));

    // A click beside every electrode, without Alt, ends the selection.
    QTest::mouseClick(view.Graph(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(form.FSelection3D.empty());
    const QImage released = render();
    EXPECT_TRUE(DrawnNear(released, Red, a));
    EXPECT_EQ(Count(released, Yellow), 0);

    view.SetViewAngles(70.0f, 40.0f);
    view.SetZoom(150.0f);
    form.Build3DView();
    EXPECT_FLOAT_EQ(view.ViewRotation(), 70.0f);
    EXPECT_FLOAT_EQ(view.ViewHeight(), 40.0f);
    EXPECT_FLOAT_EQ(view.Zoom(), 150.0f);
    KeepForReview(render(), QStringLiteral("ViewLatLong3D_turned"));
}

}  // namespace
