/*
 * Builds a small modal dialog that sets an axis range: two text boxes under an "Axis Value" group
 * and a single OK button. SetRange writes the current bounds into the boxes with one decimal.
 * ParseBound turns a box's text back into a float, or into no value when the text is not a finite
 * number. The header's empty reject override means Escape does not close the dialog, so OK is the
 * only way out.
 */
#include "plots/forms/TAxisMinMaxFrm.h"

#include "platform/NumberFormat.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

TAxisMinMaxFrm::TAxisMinMaxFrm(QWidget* owner) : QDialog(owner)
{
    // Customize and title hints with no close-button hint leave a title bar without a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* group = new QGroupBox(QStringLiteral("Axis Value"), this);
    auto* form = new QFormLayout(group);
    MinValue = new QLineEdit(QStringLiteral("0"), group);
    MaxValue = new QLineEdit(QStringLiteral("0"), group);
    form->addRow(QStringLiteral("Min value"), MinValue);
    form->addRow(QStringLiteral("Max value"), MaxValue);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    resize(275, 132);
}

void TAxisMinMaxFrm::SetRange(double minimum, double maximum)
{
    // One decimal: 1234.56 shows as "1234.6".
    MinValue->setText(QString::fromLatin1(FixedPointText(float(minimum), 1)));
    MaxValue->setText(QString::fromLatin1(FixedPointText(float(maximum), 1)));
}

std::optional<float> TAxisMinMaxFrm::ParseBound(const QString& text)
{
    QString number = text.trimmed();
    // A comma reads as the decimal point, so "2,5" gives 2.5, while "1,000.5" becomes "1.000.5"
    // and gives no value.
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const float value = number.toFloat(&ok);
    // A text that converts to infinity or NaN counts as no number as well.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
