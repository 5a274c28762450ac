#include "tests/common/PlainSmoothing.h"

#include <gtest/gtest.h>

namespace {

using namespace plain_smoothing;

// More than 4096 rows in one window: the median and the automatic filter take
// the first 4096 in row order.
TEST(AveragingProperty, CrowdedWindowGivesThePlainResults)
{
    std::mt19937 random(2024);
    SurveyOptions options;
    options.rows = 200;
    options.cluster = 4150;
    const Survey survey = RandomSurvey(random, options);
    TKytral::TKeyArray levels;
    levels.fill(0);
    ExpectSameAsPlain(
        survey, "median average",
        [&](TKytral& d, const TRowKeepList& k) { d.MedianAverage(levels, 1.0f, k); },
        [&](PlainSmoothing& p) { p.MedianAverage(&levels, 1.0f, false, true); });
    ExpectSameAsPlain(
        survey, "automatic filter", [](TKytral& d, const TRowKeepList& k) { d.AutomaticFilter(1.0f, 1.0f, k); },
        [](PlainSmoothing& p) { p.AutomaticFilter(1.0f, 1.0f); });
}

}  // namespace
