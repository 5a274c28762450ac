#pragma once

#include "common/ColumnTexts.h"
#include "mainwindow/ColumnCaptions.h"

#include <QString>

class TKytral;

// The grid's data columns by column number: the pixel width a column gets, and
// whether its header carries the mark of the columns that can be graphed.
struct TGridColumnSpec {
    int width = 72;
    bool graphable = true;
};
const TGridColumnSpec& GridColumnSpec(int column);

// The leading column of the grid: keep picture and row label.
namespace GridRowColumn {
inline const QString Caption = QStringLiteral("#");
inline constexpr int Width = 56;
}  // namespace GridRowColumn

// Cell texts of the grid, formatted from the data set each time a cell is
// painted; nothing is kept. Numbers use the separators given at construction
// (the user's regional ones in the window), dates the user's formats.
class TGridCellFormatter {
public:
    explicit TGridCellFormatter(const NumberSeparators& separators);

    // The text of data column `column` (0 to 79) of record slot `row`; empty
    // for an empty slot, a column outside 0..79 or a date that is no date. An
    // array code outside the data set's names shows as code 10's name; the
    // record is left as it is (the window's rebuild stores the repair).
    QString Text(const TKytral& data, int row, int column) const;

private:
    TColumnTexts m_texts;
};
