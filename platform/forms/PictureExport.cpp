/*
 * Builds the format and size dialog and runs the export: choose a format and a size, then pick a
 * file through a save dialog set up for that one format, then paint the picture into it. The combo
 * box's items follow the order of PictureFormats(), so Format() reads the chosen entry by its
 * index. The spin boxes keep each side between 1 and LargestSide.
 */
#include "platform/forms/PictureExport.h"

#include "platform/FileDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

namespace {

// Large enough for a poster, small enough that the picture fits in memory.
constexpr int LargestSide = 20000;

QSpinBox* SideBox(int value, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(1, LargestSide);
    box->setSuffix(QStringLiteral(" px"));
    // An initial side outside the range, such as 0 or 30000, starts at 1 or 20000.
    box->setValue(std::clamp(value, 1, LargestSide));
    return box;
}

}  // namespace

PictureExportDialog::PictureExportDialog(const QSize& size, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Export picture"));
    FormatBox = new QComboBox(this);
    for (const PictureFormatEntry& entry : PictureFormats())
        FormatBox->addItem(QString::fromLatin1(entry.description));
    WidthBox = SideBox(size.width(), this);
    HeightBox = SideBox(size.height(), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Format:"), FormatBox);
    form->addRow(QStringLiteral("Width:"), WidthBox);
    form->addRow(QStringLiteral("Height:"), HeightBox);
    form->addRow(buttons);
}

PictureFormat PictureExportDialog::Format() const
{
    // A box with nothing selected (index -1) reads as the first format.
    return PictureFormats()[std::size_t(std::max(FormatBox->currentIndex(), 0))].format;
}

QSize PictureExportDialog::PictureSize() const
{
    return {WidthBox->value(), HeightBox->value()};
}

bool ExportPicture(Interaction& ui, FileDialog& saveDialog, QWidget* parent, const QSize& size,
                   const PaintPicture& paint)
{
    PictureExportDialog choice(size, parent);
    // Cancelling here ends the export before the file dialog appears.
    if (choice.exec() != QDialog::Accepted)
        return false;
    const PictureFormatEntry& entry = PictureFormatInfo(choice.Format());
    saveDialog.kind = FileDialog::Kind::Save;
    // Only one file type is offered, so the dialog lists just the chosen format.
    saveDialog.fileTypes = {{QString::fromLatin1(entry.description), QStringLiteral("*.") + QLatin1String(entry.extension)}};
    saveDialog.fileTypeIndex = 1;
    saveDialog.defaultExtension = QString::fromLatin1(entry.extension);
    saveDialog.overwritePrompt = true;
    if (!saveDialog.Execute(ui))
        return false;
    // A name without a picture extension gets the chosen one; a name with
    // one is saved in the format it names.
    QString path = saveDialog.fileName;
    if (!PictureFormatOf(path))
        path += QStringLiteral(".") + QLatin1String(entry.extension);
    // The picture takes the size from the dialog; the size passed in only filled the boxes.
    SavePicture(path, choice.PictureSize(), paint);
    return true;
}
