/*
 * Builds a fixed-size colour-scale frame: a histogram of fixed height 289 stacked over a 29-high
 * row that holds Reset and Apply at its right end. The buttons get no connections here, so the
 * window that embeds the frame gives them their meaning.
 */
#include "processing/forms/TBarPlotColorScaleFrm.h"

#include "processing/forms/TBarPlotFrm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each button is 75 by 29, the same height as the row panel, so the row is filled exactly.
QPushButton* Button(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFixedSize(75, 29);
    return button;
}

}  // namespace

TBarPlotColorScaleFrm::TBarPlotColorScaleFrm(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("BarPlotColorScaleFrm"));
    resize(362, 321);

    BarPlot = new TBarPlotFrm(this);
    BarPlot->setObjectName(QStringLiteral("BarPlot"));
    BarPlot->setFixedHeight(289);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(29);
    Reset = Button(QStringLiteral("Reset"), QStringLiteral("Reset"), Panel1);
    ApplyMinMaxButton = Button(QStringLiteral("Apply"), QStringLiteral("ApplyMinMaxButton"), Panel1);
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The stretch comes first, which pushes both buttons to the right edge of the row.
    row->addStretch();
    row->addWidget(Reset);
    row->addWidget(ApplyMinMaxButton);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(BarPlot);
    column->addWidget(Panel1);
    // The trailing stretch keeps the plot and the row at the top: 289 + 29 = 318, so the 321-high
    // frame leaves 3 pixels of slack at the bottom.
    column->addStretch();
}
