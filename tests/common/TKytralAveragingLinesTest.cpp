#include "tests/common/PlainSmoothing.h"
#include "tests/support/SurveyBuilder.h"

#include <gtest/gtest.h>

namespace {

using namespace plain_smoothing;

// Lines along y have no spacing along x: every row shares one level, and the
// automatic filter's windows hold all of it.
struct LineSurveyCase {
    const char* name;
    SurveyBuilder::Heading heading;
    int lines;
    int electrodes;
};

const LineSurveyCase kLineSurveyCases[] = {
    {"lines along x", SurveyBuilder::Heading::AlongX, 10, 40},
    {"lines along y", SurveyBuilder::Heading::AlongY, 10, 40},
    {"diagonal lines", SurveyBuilder::Heading::Diagonal, 10, 40},
    {"one line along y", SurveyBuilder::Heading::AlongY, 1, 330},
    {"one diagonal line", SurveyBuilder::Heading::Diagonal, 1, 330},
};

class AveragingLines : public ::testing::TestWithParam<LineSurveyCase> {};

// About 2600 dipole-dipole rows of 8 levels, values that differ from row to
// row with spikes, every seventh row left out.
Survey LineSurvey(const LineSurveyCase& c)
{
    Survey survey;
    survey.records = SurveyBuilder()
                         .Electrodes(c.electrodes, 1.0f)
                         .Levels(8)
                         .Lines(c.lines, 3.0f)
                         .Turned(c.heading)
                         .Each([](int row, TQuintMesure& r) {
                             r.Rho *= 1.0f + float((row * 7919) % 101) / 500.0f;
                             if (row % 23 == 0)
                                 r.Rho *= 4.0f;
                             r.M = float((row * 31) % 17);
                         })
                         .Records();
    for (std::size_t i = 0; i < survey.records.size(); ++i)
        survey.keep.push_back({i % 7 != 3, {}});
    return survey;
}

TEST_P(AveragingLines, EveryOperationGivesThePlainResults)
{
    OperationSettings settings;
    settings.levels.fill(1);
    // Windows of a few rows, of many, and over every level whole.
    settings.distances = {2.0f, 7.0f, 1000.0f};
    settings.factors = {1.25f};
    settings.counts = {{1.0f, 1.0f}, {3.0f, 3.0f}};
    ExpectAllSameAsPlain(LineSurvey(GetParam()), settings);
}

INSTANTIATE_TEST_SUITE_P(Directions, AveragingLines, ::testing::ValuesIn(kLineSurveyCases),
                         CaseName<LineSurveyCase>);

}  // namespace
