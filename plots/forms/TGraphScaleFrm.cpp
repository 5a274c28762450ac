/*
 * Lets the user choose the pseudo-section's value scale, either automatic or two typed bounds. The
 * choice is written into the host's plot fields, and then the attached graph window applies it.
 * Attach must come first: without a host and view, nothing is written and ApplyScale reports
 * success without doing anything. Showing the dialog fills the boxes with the automatic bounds
 * when Auto is checked and applies the current choice. Clicking the check box applies at once; OK
 * applies and closes only when the bounds are accepted. Messages go through the Interaction passed
 * in, or through one the dialog owns.
 */
#include "plots/forms/TGraphScaleFrm.h"

#include "platform/Interaction.h"
#include "platform/NumberFormat.h"
#include "platform/forms/ChildControls.h"
#include "platform/forms/GuardedCommand.h"
#include "platform/forms/QtInteraction.h"
#include "plots/PseudoSection.h"
#include "plots/forms/TPEGraphFrm.h"
#include "processing/ProcessingHost.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ScaleText {
const QString MinAboveMax = QStringLiteral("The minimum is above the maximum.");
const QString NotANumber = QStringLiteral("\"%1\" is not a number.");
}  // namespace ScaleText

TGraphScaleFrm* GraphScaleFrm = nullptr;

std::unique_ptr<QWidget> CreateGraphScaleFrm(Interaction* ui)
{
    auto form = std::make_unique<TGraphScaleFrm>(nullptr, ui);
    GraphScaleFrm = form.get();
    return form;
}

// m_ownUi is declared before m_ui, so it exists by the time m_ui binds to it when no ui is given.
TGraphScaleFrm::TGraphScaleFrm(QWidget* owner, Interaction* ui)
    : QDialog(owner),
      m_ownUi(ui ? nullptr : std::make_unique<QtInteraction>(this)),
      m_ui(ui ? *ui : *m_ownUi)
{
    setWindowTitle(QStringLiteral("Section scale"));
    resize(232, 209);

    ScaleGb = new QGroupBox(QStringLiteral("Scale"), this);
    Label1 = new QLabel(QStringLiteral("Minimum :"), ScaleGb);
    MinEdt = new QLineEdit(QStringLiteral("0"), ScaleGb);
    Label2 = new QLabel(QStringLiteral("Maximum :"), ScaleGb);
    MaxEdt = new QLineEdit(QStringLiteral("1000"), ScaleGb);
    auto* boxes = new QGridLayout(ScaleGb);
    boxes->addWidget(Label1, 0, 0);
    boxes->addWidget(MinEdt, 0, 1);
    boxes->addWidget(Label2, 1, 0);
    boxes->addWidget(MaxEdt, 1, 1);

    AutoScaleRb = new QCheckBox(QStringLiteral("Auto scale"), this);
    AutoScaleRb->setChecked(true);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AutoScaleRb);
    layout->addWidget(ScaleGb);
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);

    // clicked, not toggled: only the user's click applies a scale.
    connect(AutoScaleRb, &QCheckBox::clicked, this, GuardedSlot(m_ui, [this](bool) { AutoScaleRbClick(); }));
    connect(BitBtn1, &QPushButton::clicked, this, GuardedSlot(m_ui, [this](bool) { BitBtn1Click(); }));
}

TGraphScaleFrm::~TGraphScaleFrm()
{
    if (GraphScaleFrm == this)
        GraphScaleFrm = nullptr;
}

void TGraphScaleFrm::Attach(TProcessingHost& host, TPEGraphFrm& view)
{
    m_host = &host;
    m_view = &view;
}

void TGraphScaleFrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    RunCommand(m_ui, [this] { FormShow(); });
}

void TGraphScaleFrm::FormShow()
{
    if (AutoScaleRb->isChecked())
        WriteAutomaticBounds();
    // When Auto is unchecked, this only enables the boxes, which keep the texts they had.
    AutoScaleRbClick();
}

void TGraphScaleFrm::WriteAutomaticBounds()
{
    if (!m_host)
        return;
    // A copy, so forcing the automatic mode yields the automatic bounds without changing the
    // host's own fields.
    TPlotFields automatic = m_host->PlotFields();
    automatic.FSectionScaleMode = 0;
    const TValueScale scale = SectionValueScale(automatic);
    const NumberSeparators regional = NumberSeparators::Regional();
    MinEdt->setText(FloatToText(scale.ManualMinZ, regional));
    MaxEdt->setText(FloatToText(scale.ManualMaxZ, regional));
}

void TGraphScaleFrm::AutoScaleRbClick()
{
    // Auto: the boxes show the automatic bounds, greyed, and that scale is applied at once.
    // Manual: the boxes are enabled, and nothing is applied until OK.
    if (AutoScaleRb->isChecked()) {
        WriteAutomaticBounds();
        EnableChildControls(ScaleGb, false, false);
        ApplyScale();
    } else {
        EnableChildControls(ScaleGb, true, false);
    }
}

void TGraphScaleFrm::BitBtn1Click()
{
    if (ApplyScale())
        accept();
}

std::optional<double> TGraphScaleFrm::ReadBox(QLineEdit* box)
{
    // Regional separators, so the decimal mark the user's locale writes is accepted.
    const std::optional<double> value = ParseFloat(box->text(), NumberSeparators::Regional());
    if (!value) {
        m_ui.ShowMessage(ScaleText::NotANumber.arg(box->text()));
        box->setFocus();
    }
    return value;
}

bool TGraphScaleFrm::ApplyScale()
{
    if (!m_host || !m_view)
        return true;
    TPlotFields& fields = m_host->PlotFields();
    if (AutoScaleRb->isChecked()) {
        fields.FSectionScaleMode = 0;
    } else {
        // Max is read first. When both boxes are bad, only max's message shows and max takes the
        // focus.
        const std::optional<double> max = ReadBox(MaxEdt);
        if (!max)
            return false;
        const std::optional<double> min = ReadBox(MinEdt);
        if (!min)
            return false;
        // Equal bounds pass; only a minimum strictly above the maximum is refused.
        if (*min > *max) {
            m_ui.ShowMessage(ScaleText::MinAboveMax);
            MinEdt->setFocus();
            return false;
        }
        // The fields change only after both bounds have passed, so a refused entry leaves the
        // host's scale as it was.
        fields.FSectionScaleMin = float(*min);
        fields.FSectionScaleMax = float(*max);
        fields.FSectionScaleMode = 2;
    }
    // The view rereads the fields it shares with the host.
    m_view->ApplySectionScale();
    return true;
}
