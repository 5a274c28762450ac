/*
 * Builds the averaging dialog and its despike variant from one layout. A group box holds the
 * sliding distance and a level check list, with a spike factor box above them for despike, and
 * there are OK, Cancel and Help buttons. Fill shows a TAveragingChoice. OK accepts only when every
 * number box parses. Take then copies the texts, the checks and the parsed values back.
 */
#include "processing/forms/TAverageFrm.h"

#include "platform/NumberFormat.h"
#include "processing/ProcessingHost.h"
#include "processing/forms/DialogControls.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kHelpTopic = 1900;

QLineEdit* NumberBox(QWidget* parent, const QString& name, const QString& text)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    return box;
}


}  // namespace

// The plain look: no spike factor box, 252 by 354 pixels.
TAverageFrm::TAverageFrm(QWidget* owner, TProcessingHost& host)
    : TAverageFrm(owner, host, {QStringLiteral("Sliding average"), QStringLiteral("Average parameters"), {252, 354}, false})
{
}

TAverageFrm::TAverageFrm(QWidget* owner, TProcessingHost& host, const Look& look) : QDialog(owner), m_host(host)
{
    // The object names depend on the variant, so the despike form and its group box carry their
    // own names.
    setObjectName(look.spikeFactor ? QStringLiteral("DeSpikeFrm") : QStringLiteral("AverageFrm"));
    setWindowTitle(look.caption);
    resize(look.size);

    Level = new QGroupBox(look.boxTitle, this);
    Level->setObjectName(look.spikeFactor ? QStringLiteral("DataDeSpikingGb") : QStringLiteral("Level"));
    auto* inBox = new QVBoxLayout(Level);
    if (look.spikeFactor) {
        SpikeFactorLbl = new QLabel(QStringLiteral("Spike factor :"), Level);
        // The spike factor starts at 1.25 and the distance at 0 until Fill replaces them.
        SpikeFactorEdt = NumberBox(Level, QStringLiteral("SpikeFactorEdt"), QStringLiteral("1.25"));
        inBox->addWidget(SpikeFactorLbl);
        inBox->addWidget(SpikeFactorEdt);
    }
    DistanceLbl = new QLabel(QStringLiteral("Sliding distance <m>:"), Level);
    DistanceEdt = NumberBox(Level, QStringLiteral("DistanceEdt"), QStringLiteral("0"));
    LevelLbl = new QLabel(QStringLiteral("Select level :"), Level);
    CheckListBox1 = new QListWidget(Level);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    inBox->addWidget(DistanceLbl);
    inBox->addWidget(DistanceEdt);
    inBox->addWidget(LevelLbl);
    inBox->addWidget(CheckListBox1, 1);

    BitBtn1 = CommandButton(this, QStringLiteral("BitBtn1"), QStringLiteral("OK"));
    // OK is the only default button, so Enter triggers it; CommandButton keeps the other buttons
    // from taking Enter on focus.
    BitBtn1->setDefault(true);
    BitBtn2 = CommandButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Cancel"));
    BitBtn3 = CommandButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Help"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Level, 1);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // Cancel rejects the dialog without reading any box.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, &TAverageFrm::BitBtn3Click);
}

void TAverageFrm::Fill(const TAveragingChoice& choice)
{
    QStringList items;
    for (int key : choice.levels)
        items << LevelItemText(key);
    FillCheckList(CheckListBox1, items, choice.checked);
    DistanceEdt->setText(choice.distanceText);
}

void TAverageFrm::Take(TAveragingChoice& choice) const
{
    choice.checked = CheckedItems(CheckListBox1);
    choice.distanceText = DistanceEdt->text();
    // FDistance holds the value parsed when OK was clicked.
    choice.distance = FDistance;
}

std::optional<float> TAverageFrm::ReadNumber(const QLineEdit* box)
{
    // Uses regional separators, unlike the point the value filter uses in its limit boxes.
    const std::optional<double> value = ParseFloat(box->text(), NumberSeparators::Regional());
    if (!value)
        return std::nullopt;
    return float(*value);
}

void TAverageFrm::BitBtn1Click()
{
    const std::optional<float> distance = ReadNumber(DistanceEdt);
    // An unparsable distance leaves the dialog open with no message.
    if (!distance)
        return;
    FDistance = *distance;
    accept();
}

void TAverageFrm::BitBtn3Click()
{
    m_host.ShowHelp(kHelpTopic);
}

TDeSpikeFrm::TDeSpikeFrm(QWidget* owner, TProcessingHost& host)
    : TAverageFrm(owner, host, {QStringLiteral("Despike"), QStringLiteral("Data despiking"), {270, 418}, true})
{
    // DataDeSpikingGb names the same group box as Level.
    DataDeSpikingGb = Level;
}

void TDeSpikeFrm::Fill(const TAveragingChoice& choice)
{
    TAverageFrm::Fill(choice);
    SpikeFactorEdt->setText(choice.spikeFactorText);
}

void TDeSpikeFrm::Take(TAveragingChoice& choice) const
{
    TAverageFrm::Take(choice);
    choice.spikeFactorText = SpikeFactorEdt->text();
    choice.spikeFactor = FSpikeFactor;
}

void TDeSpikeFrm::BitBtn1Click()
{
    const std::optional<float> distance = ReadNumber(DistanceEdt);
    const std::optional<float> spikeFactor = ReadNumber(SpikeFactorEdt);
    // Nothing is stored unless both boxes parse.
    if (!distance || !spikeFactor)
        return;
    FDistance = *distance;
    FSpikeFactor = *spikeFactor;
    accept();
}
