#pragma once

#include "common/TQuintMesure.h"

#include <QString>

// What the surveys of the sequence program have in common, whether their
// readings come from the multi-electrode meter or from the program's own
// document: the delay before the first IP window, the chargeability over the
// windows and the survey lines of the data set's comment.
inline constexpr float kSequenceMdly = 160;

// The chargeability of the windows weighted by their widths, less the
// instrument's offset of 0.05 once it is reached; 0 without widths.
float WeightedChargeability(const TQuintMesure& record);

// "\r\nArea : <area>\r\nLine : <line>\r\nStack min/Max : <min> / <max>\r\nQmax : <qmax>\r\n",
// the two values in general float text of the regional settings.
QString SurveyCommentLines(double area, double line, int stackMin, int stackMax, int qmax);
