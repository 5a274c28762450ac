/*
 * Computes the width-weighted chargeability of a record's four windows, and formats the survey
 * lines of a data set's comment with the two float values in the regional separators.
 */
#include "download/SequenceSurvey.h"

#include "platform/NumberFormat.h"

namespace {

constexpr float kChargeabilityOffset = 0.05f;

}  // namespace

float WeightedChargeability(const TQuintMesure& record)
{
    float sum = 0;
    float widths = 0;
    for (int k = 0; k < 4; ++k) {
        sum += record.Mi[k] * record.TM[k];
        widths += record.TM[k];
    }
    if (widths == 0)
        return 0;
    const float mean = sum / widths;
    // Example: Mi 10 and 20 over widths 1 and 3 give 17.5, returned as 17.45; a mean of 0.03 is
    // returned as it is.
    return mean >= kChargeabilityOffset ? mean - kChargeabilityOffset : mean;
}

QString SurveyCommentLines(double area, double line, int stackMin, int stackMax, int qmax)
{
    const NumberSeparators regional = NumberSeparators::Regional();
    return QStringLiteral("\r\nArea : %1\r\nLine : %2\r\nStack min/Max : %3 / %4\r\nQmax : %5\r\n")
        .arg(FloatToText(area, regional), FloatToText(line, regional), QString::number(stackMin),
             QString::number(stackMax), QString::number(qmax));
}
