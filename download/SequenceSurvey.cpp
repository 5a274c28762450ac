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
    return mean >= kChargeabilityOffset ? mean - kChargeabilityOffset : mean;
}

QString SurveyCommentLines(double area, double line, int stackMin, int stackMax, int qmax)
{
    const NumberSeparators regional = NumberSeparators::Regional();
    return QStringLiteral("\r\nArea : ") + FloatToText(area, regional) + QStringLiteral("\r\nLine : ") +
           FloatToText(line, regional) + QStringLiteral("\r\nStack min/Max : ") + QString::number(stackMin) +
           QStringLiteral(" / ") + QString::number(stackMax) + QStringLiteral("\r\nQmax : ") + QString::number(qmax) +
           QStringLiteral("\r\n");
}
