/*
 * Builds a compile-time table of pixel widths and graph marks for the grid's data columns. Cell
 * texts are delegated to TColumnTexts using the grid's text rules.
 */
#include "mainwindow/GridCells.h"

#include <array>

namespace {

constexpr std::array<TGridColumnSpec, ColumnNumber::kCount> BuildSpecs()
{
    // Every column starts with the struct defaults, width 72 and graphable, so only the exceptions
    // are set here.
    std::array<TGridColumnSpec, ColumnNumber::kCount> specs{};
    specs[0].width = 133;
    specs[11].width = 40;
    for (int k = 17; k <= 19; ++k)
        specs[std::size_t(k)].width = 74;
    const std::array<int, 16> more = {68, 87, 62, 62, 63, 78, 87, 96, 51, 51, 71, 72, 70, 120, 51, 51};
    // The 16 widths go to consecutive columns starting at kFirstMore.
    for (std::size_t j = 0; j < more.size(); ++j)
        specs[ColumnNumber::kFirstMore + j].width = more[j];
    specs[77].width = 83;
    specs[78].width = 73;
    specs[79].width = 80;
    // Texts, dates and status bits make no graph.
    for (int k : {0, 11, 68, 74, 75, 76})
        specs[std::size_t(k)].graphable = false;
    return specs;
}

constexpr std::array<TGridColumnSpec, ColumnNumber::kCount> kSpecs = BuildSpecs();

}  // namespace

const TGridColumnSpec& GridColumnSpec(int column)
{
    // A column outside the table gets width 0 and no graph mark.
    static const TGridColumnSpec none{0, false};
    return column >= 0 && column < ColumnNumber::kCount ? kSpecs[std::size_t(column)] : none;
}

TGridCellFormatter::TGridCellFormatter(const NumberSeparators& separators)
    : m_texts(separators, TColumnTextRules::Grid())
{
}

QString TGridCellFormatter::Text(const TKytral& data, int row, int column) const
{
    return m_texts.Text(data, row, column);
}
