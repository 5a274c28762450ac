/*
 * Builds the value filter dialog: a 3x3 grid whose eight used cells hold histograms and a
 * custom-quantity chooser, plus a button column. The constructor loads the model's ranges and
 * limits into the boxes and fills every histogram before connecting any handler. TakeLimits parses
 * all boxes into the plot bounds and then into the model's limits. OK stops there, while Apply
 * also filters the data, refills the histograms and disables Cancel. TFilterFrmDialog runs the
 * dialog modally and returns the limits after OK or after any Apply.
 */
#include "processing/forms/TFilterFrm.h"

#include "common/TKytral.h"
#include "platform/Interaction.h"
#include "platform/NumberFormat.h"
#include "platform/forms/Cursor.h"
#include "platform/forms/FormDialog.h"
#include "processing/ProcessingHost.h"
#include "processing/forms/DialogControls.h"
#include "processing/forms/TBarPlotFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int kHelpTopic = 1600;
// This design size is shrunk to the available screen by FitToScreen.
constexpr QSize kDesignSize(1384, 879);

// A cell is a vertical column with 1-pixel margins, so the order of the adds sets the stacking
// inside the cell.
QWidget* CellPanel(QWidget* parent, const QString& name)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(2);
    return panel;
}

// The plot is appended to the panel's layout, so it sits below anything added to that panel before
// it.
TBarPlotFrm* AddHistogram(QWidget* panel, const QString& name)
{
    auto* plot = new TBarPlotFrm(panel);
    plot->setObjectName(name);
    panel->layout()->addWidget(plot);
    return plot;
}

QPushButton* PanelButton(QWidget* parent, const QString& name, const QString& caption)
{
    QPushButton* button = CommandButton(parent, name, caption);
    button->setFixedSize(89, 25);
    return button;
}

// The bounds the boxes hold now; a box without a number leaves its bound.
void BoundsFromBoxes(TBarPlotFrm* plot)
{
    const NumberSeparators point = NumberSeparators::Point();
    if (const std::optional<double> v = ParseFloat(plot->MinEdit->text(), point))
        plot->SetMin(*v);
    if (const std::optional<double> v = ParseFloat(plot->MaxEdit->text(), point))
        plot->SetMax(*v);
}

// These writes are not signal-blocked, so each box's textChanged handler moves its line to the new
// text, while the plot bounds stay unchanged.
void ShowLimitsIn(TBarPlotFrm* plot, const std::pair<float, float>& limits)
{
    plot->MinEdit->setText(LimitText(limits.first));
    plot->MaxEdit->setText(LimitText(limits.second));
}

}  // namespace

// The order of steps matters. The combo box is filled before ShowLimits, because CustomChoice
// reads its index. ReadRanges runs before ShowLimits, and DevMPanel's visibility is set before
// FillHistograms, because FixedHistograms asks DevMShown. The connections come last, so none of
// these steps triggers a handler.
TFilterFrm::TFilterFrm(QWidget* owner, TProcessingHost& host, bool* absVp, bool* changeMTo9999, TKytral* data,
                       TRowKeepList* rowKeep)
    : QDialog(owner), ValueFilterModel(absVp, changeMTo9999, data, rowKeep), m_host(host)
{
    setObjectName(QStringLiteral("FilterFrm"));
    // No least size of its own: the layout's keeps every histogram with its
    // boxes whole.
    BuildGrid();
    BuildButtonPanel();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(GridPanel2, 1);
    layout->addWidget(Panel6);
    FitToScreen();

    CustomComboBox->addItems(CustomQuantityItems());
    CustomComboBox->setCurrentIndex(kDefaultCustomItem);
    setWindowTitle(ProgramTitle());
    AbsVpCb->setChecked(*FAbsVp);
    ReadRanges();
    ShowLimits();
    DevMPanel->setVisible(!FNoIp);
    UpdateKeepLabel();
    FillHistograms();

    connect(BitBtn1, &QPushButton::clicked, this, &TFilterFrm::BitBtn1Click);
    connect(ApplyButton, &QPushButton::clicked, this, &TFilterFrm::ApplyButtonClick);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, &TFilterFrm::BitBtn3Click);
    connect(AbsVpCb, &QCheckBox::toggled, this, &TFilterFrm::AbsVpCbClick);
    connect(CustomComboBox, &QComboBox::currentIndexChanged, this, &TFilterFrm::CustomComboBoxChange);
}

void TFilterFrm::BuildGrid()
{
    GridPanel2 = new QWidget(this);
    GridPanel2->setObjectName(QStringLiteral("GridPanel2"));
    auto* grid = new QGridLayout(GridPanel2);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // These stretch shares give each column and row close to a third of the grid.
    const int columnShares[] = {335, 335, 330};
    const int rowShares[] = {335, 331, 334};
    for (int i = 0; i < 3; ++i) {
        grid->setColumnStretch(i, columnShares[i]);
        grid->setRowStretch(i, rowShares[i]);
    }

    QWidget* panel1 = CellPanel(GridPanel2, QStringLiteral("Panel1"));
    RhoBarPlot = AddHistogram(panel1, QStringLiteral("RhoBarPlot"));
    QWidget* panel2 = CellPanel(GridPanel2, QStringLiteral("Panel2"));
    InBarPlot = AddHistogram(panel2, QStringLiteral("InBarPlot"));
    VpPanel = CellPanel(GridPanel2, QStringLiteral("VpPanel"));
    VpBarPlot = AddHistogram(VpPanel, QStringLiteral("VpBarPlot"));
    AbsVpCb = new QCheckBox(ValueFilterText::AbsVp, VpPanel);
    AbsVpCb->setObjectName(QStringLiteral("AbsVpCb"));
    VpPanel->layout()->addWidget(AbsVpCb);

    QWidget* panel3 = CellPanel(GridPanel2, QStringLiteral("Panel3"));
    DevBarPlot = AddHistogram(panel3, QStringLiteral("DevBarPlot"));
    QWidget* panel4 = CellPanel(GridPanel2, QStringLiteral("Panel4"));
    MBarPlot = AddHistogram(panel4, QStringLiteral("MBarPlot"));
    QWidget* panel5 = CellPanel(GridPanel2, QStringLiteral("Panel5"));
    KBarPlot = AddHistogram(panel5, QStringLiteral("KBarPlot"));

    // DevMPanel sits inside panel7, so hiding it for data without IP leaves the grid cell in
    // place.
    QWidget* panel7 = CellPanel(GridPanel2, QStringLiteral("Panel7"));
    DevMPanel = CellPanel(panel7, QStringLiteral("DevMPanel"));
    DevMPanel->layout()->setContentsMargins(0, 0, 0, 0);
    panel7->layout()->addWidget(DevMPanel);
    DevMBarPlot = AddHistogram(DevMPanel, QStringLiteral("DevMBarPlot"));
    IgnoreOrChangeM = new QGroupBox(QStringLiteral("Dev. / M"), DevMPanel);
    IgnoreOrChangeM->setObjectName(QStringLiteral("IgnoreOrChangeM"));
    ChangeMItem = new QRadioButton(QStringLiteral("Change M to 9999"), IgnoreOrChangeM);
    IgnoreItem = new QRadioButton(QStringLiteral("Ignore data"), IgnoreOrChangeM);
    ChangeMItem->setChecked(true);
    auto* items = new QHBoxLayout(IgnoreOrChangeM);
    items->addWidget(ChangeMItem, 1);
    items->addWidget(IgnoreItem, 1);
    DevMPanel->layout()->addWidget(IgnoreOrChangeM);

    QWidget* panel8 = CellPanel(GridPanel2, QStringLiteral("Panel8"));
    CustomComboBox = new QComboBox(panel8);
    CustomComboBox->setObjectName(QStringLiteral("CustomComboBox"));
    CustomComboBox->setEditable(false);
    panel8->layout()->addWidget(CustomComboBox);
    CustomBarPlot = AddHistogram(panel8, QStringLiteral("CustomBarPlot"));

    // Cell (2, 2) stays empty: eight panels fill the other eight cells.
    grid->addWidget(panel1, 0, 0);
    grid->addWidget(panel2, 0, 1);
    grid->addWidget(VpPanel, 0, 2);
    grid->addWidget(panel3, 1, 0);
    grid->addWidget(panel4, 1, 1);
    grid->addWidget(panel5, 1, 2);
    grid->addWidget(panel7, 2, 0);
    grid->addWidget(panel8, 2, 1);
}

void TFilterFrm::BuildButtonPanel()
{
    Panel6 = new QWidget(this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setFixedWidth(95);
    BitBtn3 = PanelButton(Panel6, QStringLiteral("BitBtn3"), QStringLiteral("Help"));
    // This first text is replaced by UpdateKeepLabel in the constructor.
    PourcentData = new QLabel(KeepDataText(1, 1), Panel6);
    PourcentData->setObjectName(QStringLiteral("PourcentData"));
    PourcentData->setWordWrap(true);
    ApplyButton = PanelButton(Panel6, QStringLiteral("ApplyButton"), QStringLiteral("Apply"));
    cancelButton = PanelButton(Panel6, QStringLiteral("cancelButton"), QStringLiteral("Cancel"));
    BitBtn1 = PanelButton(Panel6, QStringLiteral("BitBtn1"), QStringLiteral("OK"));
    auto* column = new QVBoxLayout(Panel6);
    column->setContentsMargins(3, 3, 3, 3);
    column->addWidget(BitBtn3);
    column->addStretch(1);
    column->addWidget(PourcentData);
    column->addWidget(ApplyButton);
    column->addWidget(cancelButton);
    column->addWidget(BitBtn1);
}

// For example, on a screen with 1280 by 800 available, the size becomes 1280 by 800. expandedTo
// then lets the layout's minimum size hint win wherever it is larger.
void TFilterFrm::FitToScreen()
{
    QSize size = kDesignSize;
    const QWidget* over = parentWidget() ? parentWidget() : this;
    if (const QScreen* screen = over->screen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size.expandedTo(minimumSizeHint()));
}

// The list has seven entries while Dev/M is shown and six otherwise.
std::vector<TFilterFrm::Histogram> TFilterFrm::FixedHistograms() const
{
    std::vector<Histogram> histograms = {
        {RhoBarPlot, FilterQuantity::Rho}, {InBarPlot, FilterQuantity::In}, {VpBarPlot, FilterQuantity::Vp},
        {DevBarPlot, FilterQuantity::Dev}, {MBarPlot, FilterQuantity::M},   {KBarPlot, FilterQuantity::K},
    };
    if (DevMShown())
        histograms.push_back({DevMBarPlot, FilterQuantity::DevOverM});
    return histograms;
}

bool TFilterFrm::DevMShown() const
{
    // isHidden, unlike isVisible, reads the panel's own flag, so the answer is right even before
    // the dialog itself is shown.
    return !DevMPanel->isHidden();
}

std::optional<TFilterQuantity> TFilterFrm::CustomChoice() const
{
    return CustomQuantity(CustomComboBox->currentIndex());
}

// The Dev/M boxes are written even while that panel is hidden, and TakeLimits relies on this when
// it stores their limits.
void TFilterFrm::ShowLimits()
{
    if (const std::optional<TFilterQuantity> custom = CustomChoice())
        ShowLimitsIn(CustomBarPlot, FLimits[*custom]);
    const std::pair<TBarPlotFrm*, TFilterQuantity> boxes[] = {
        {VpBarPlot, FilterQuantity::Vp},  {InBarPlot, FilterQuantity::In}, {RhoBarPlot, FilterQuantity::Rho},
        {DevBarPlot, FilterQuantity::Dev}, {MBarPlot, FilterQuantity::M},   {KBarPlot, FilterQuantity::K},
        {DevMBarPlot, FilterQuantity::DevOverM},
    };
    for (const auto& [plot, quantity] : boxes)
        ShowLimitsIn(plot, FLimits[quantity]);
}

void TFilterFrm::UpdateKeepLabel()
{
    PourcentData->setText(KeepLabel());
}

// Every plot takes its title and its bounds from its boxes before any plot is counted, because
// each fill counts against that plot's FMin and FMax. The custom plot fills and redraws itself.
void TFilterFrm::FillHistograms()
{
    const std::vector<Histogram> histograms = FixedHistograms();
    for (const Histogram& h : histograms) {
        h.plot->Init(QuantityTitle(h.quantity), int(FRowKeep->size()));
        BoundsFromBoxes(h.plot);
    }
    for (const Histogram& h : histograms) {
        if (h.quantity == FilterQuantity::Vp)
            FillVpHistogram();
        else
            FillHistogram(h.plot, h.quantity);
    }
    FillCustomHistogram();
    for (const Histogram& h : histograms)
        h.plot->Redraw();
}

void TFilterFrm::FillHistogram(TBarPlotFrm* plot, TFilterQuantity quantity)
{
    plot->fillGraph(CollectValues(quantity, false), plot->FMin, plot->FMax);
}

// The Vp bounds come from the kept rows' Vp range, as absolute values when the box is ticked. When
// KeptVpRange gives nothing, the previous bounds stay. SetMin and SetMax then rewrite the boxes
// and lines, and each also redraws.
void TFilterFrm::FillVpHistogram()
{
    const bool useAbs = AbsVpCb->isChecked();
    if (const auto range = KeptVpRange(*FData, *FRowKeep, useAbs)) {
        VpBarPlot->FMin = range->first;
        VpBarPlot->FMax = range->second;
    }
    VpBarPlot->Init(QuantityTitle(FilterQuantity::Vp, useAbs), int(FRowKeep->size()));
    VpBarPlot->SetMin(VpBarPlot->FMin);
    VpBarPlot->SetMax(VpBarPlot->FMax);
    VpBarPlot->fillGraph(CollectValues(FilterQuantity::Vp, useAbs), VpBarPlot->FMin, VpBarPlot->FMax);
}

// The custom plot is hidden while the combo box names no quantity.
void TFilterFrm::FillCustomHistogram()
{
    const std::optional<TFilterQuantity> custom = CustomChoice();
    CustomBarPlot->setVisible(custom.has_value());
    if (!custom)
        return;
    CustomBarPlot->Init(CustomComboBox->currentText(), int(FRowKeep->size()));
    BoundsFromBoxes(CustomBarPlot);
    FillHistogram(CustomBarPlot, *custom);
    CustomBarPlot->Redraw();
}

// The custom plot is inserted at index 6, after the six fixed plots and before Dev/M. With Dev/M
// shown, the read order is Rho, In, Vp, Dev, M, K, custom, Dev/M. A NumberError stops the loop,
// but plots read before it keep their new bounds.
bool TFilterFrm::TakeLimits()
{
    std::vector<Histogram> read = FixedHistograms();
    const std::optional<TFilterQuantity> custom = CustomChoice();
    if (custom)
        read.insert(read.begin() + 6, {CustomBarPlot, *custom});
    try {
        for (const Histogram& h : read)
            h.plot->ReadMinMaxEdits();
    } catch (const NumberError&) {
        m_host.UserInteraction().ShowMessage(ValueFilterText::InvalidNumber);
        return false;
    }
    // Dev/M is stored also while hidden: its boxes then hold the limits the
    // data set gave it.
    if (!DevMShown())
        read.push_back({DevMBarPlot, FilterQuantity::DevOverM});
    std::vector<TLimitBoxes> boxes;
    for (const Histogram& h : read)
        boxes.push_back({h.quantity, h.plot->MinEdit->text(), h.plot->MaxEdit->text()});
    if (!TakeBoxLimits(boxes)) {
        m_host.UserInteraction().ShowMessage(ValueFilterText::InvalidNumber);
        return false;
    }
    StoreFlags(AbsVpCb->isChecked(), DevMShown(), ChangeMItem->isChecked());
    return true;
}

void TFilterFrm::BitBtn1Click()
{
    if (TakeLimits())
        accept();
}

// The wait cursor lasts only while ApplyLimits runs and is gone before the refill. Cancel is
// disabled because the data set has already been filtered and can no longer be left untouched.
void TFilterFrm::ApplyButtonClick()
{
    if (!TakeLimits())
        return;
    int stillKept = 0;
    {
        const WaitCursor hourglass;
        stillKept = ApplyLimits(AbsVpCb->isChecked());
    }
    FillHistograms();
    cancelButton->setEnabled(false);
    // When no row is left, the dialog reports it and rejects, yet Execute still returns the limits
    // because IsApplied holds.
    if (stillKept == 0) {
        m_host.UserInteraction().ShowMessage(ValueFilterText::AllIgnored);
        reject();
    }
    UpdateKeepLabel();
}

// Ticking or unticking the box recomputes the Vp range and counts, so only the Vp plot is refilled
// and repainted.
void TFilterFrm::AbsVpCbClick()
{
    FillVpHistogram();
    VpBarPlot->Redraw();
}

// The new quantity's stored limits go into the boxes first, so FillCustomHistogram's
// BoundsFromBoxes reads the new quantity's limits and not the previous one's.
void TFilterFrm::CustomComboBoxChange()
{
    if (const std::optional<TFilterQuantity> custom = CustomChoice())
        ShowLimitsIn(CustomBarPlot, FLimits[*custom]);
    FillCustomHistogram();
}

void TFilterFrm::BitBtn3Click()
{
    m_host.ShowHelp(kHelpTopic);
}

// The limits are returned after OK, and also after a close without OK once Apply has run, since
// the data set was already filtered then.
std::optional<TFilterLimits> TFilterFrmDialog::Execute(bool& absVp, bool& changeMTo9999, TKytral& data,
                                                       TRowKeepList& rows)
{
    TFilterFrm form(m_owner, m_host, &absVp, &changeMTo9999, &data, &rows);
    const bool ok = ExecuteModalForm(form);
    if (ok || form.IsApplied())
        return form.GetLimits();
    return std::nullopt;
}
