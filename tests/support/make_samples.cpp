// Writes the sample data files a newcomer opens to see the program at work,
// from the same survey builder the tests use, so that they follow the data
// file as it is now:
//   make_samples FOLDER
#include "tests/support/SurveyBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <cmath>
#include <cstdio>
#include <exception>

namespace {

struct PseudoPoint {
    float x;
    float y;
    float depth;
};

// Where a row is drawn: its electrodes' mean position, and a depth that grows
// with the spread of the four electrodes.
PseudoPoint PointOf(const TQuintMesure& r)
{
    constexpr float kDepthOfSpread = 0.19f;
    return {(r.xA + r.xB + r.xM + r.xN) / 4.0f, (r.yA + r.yB + r.yM + r.yN) / 4.0f,
            kDepthOfSpread * std::fabs(r.xN - r.xA)};
}

float Bump(float distance, float width)
{
    return std::exp(-(distance * distance) / (width * width));
}

// Gives a row the resistivity and chargeability of the ground below it, with
// its voltage and IP windows scaled to agree with the builder's background.
void SetGround(TQuintMesure& r, float background, float rho, float m, float backgroundM)
{
    r.Vp *= rho / background;
    for (float& window : r.Mi)
        window *= m / backgroundM;
    r.Rho = rho;
    r.M = m;
}

// A 2-D dipole-dipole line of 48 electrodes 5 m apart: a conductor with a
// strong IP response at 70 m, 12 m down, and a resistive vertical dyke at 160 m.
std::unique_ptr<TKytral> DipoleDipoleLine()
{
    constexpr float kBackground = 120.0f;
    constexpr float kBackgroundM = 8.0f;
    return SurveyBuilder()
        .Electrodes(48, 5.0f)
        .Array(0)
        .Levels(8)
        .Rho(kBackground)
        .M(kBackgroundM)
        .IpWindows(10, 100.0f, 600.0f)
        .Name("Line 1")
        .Each([](int, TQuintMesure& r) {
            const PseudoPoint p = PointOf(r);
            const float conductor = Bump(p.x - 70.0f, 14.0f) * Bump(p.depth - 12.0f, 7.0f);
            const float dyke = Bump(p.x - 160.0f, 6.0f + 0.4f * p.depth);
            const float rho = kBackground * (1.0f - 0.85f * conductor) * (1.0f + 5.0f * dyke);
            SetGround(r, kBackground, rho, kBackgroundM + 35.0f * conductor, kBackgroundM);
        })
        .Build();
}

// A 3-D grid of twelve parallel dipole-dipole lines 10 m apart, 24 electrodes
// 5 m apart each, over a conductive body at x 55 m, y 55 m, 10 m down.
std::unique_ptr<TKytral> ThreeDGrid()
{
    constexpr float kBackground = 200.0f;
    constexpr float kBackgroundM = 6.0f;
    return SurveyBuilder()
        .Electrodes(24, 5.0f)
        .Array(0)
        .Levels(6)
        .Lines(12, 10.0f)
        .Rho(kBackground)
        .M(kBackgroundM)
        .IpWindows(10, 100.0f, 600.0f)
        .Name("Grid")
        .Each([](int, TQuintMesure& r) {
            const PseudoPoint p = PointOf(r);
            const float body = Bump(p.x - 55.0f, 15.0f) * Bump(p.y - 55.0f, 18.0f) * Bump(p.depth - 10.0f, 6.0f);
            SetGround(r, kBackground, kBackground * (1.0f - 0.8f * body), kBackgroundM + 25.0f * body, kBackgroundM);
        })
        .Build();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_samples FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "make_samples: cannot make %s\n", argv[1]);
        return 1;
    }
    try {
        DipoleDipoleLine()->SaveToFile(folder.filePath(QStringLiteral("line-dipole-dipole.bin")));
        ThreeDGrid()->SaveToFile(folder.filePath(QStringLiteral("grid-3d.bin")));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_samples: %s\n", error.what());
        return 1;
    }
    return 0;
}
