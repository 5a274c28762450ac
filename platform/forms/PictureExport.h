#pragma once

#include "platform/forms/PictureFile.h"

#include <QDialog>
#include <QSize>
#include <optional>

class FileDialog;
class Interaction;
class QComboBox;
class QSpinBox;

// Asks for the format and the size of an exported picture.
class PictureExportDialog : public QDialog {
    Q_OBJECT

public:
    PictureExportDialog(const QSize& size, QWidget* parent = nullptr);

    PictureFormat Format() const;
    QSize PictureSize() const;

    QComboBox* FormatBox = nullptr;
    QSpinBox* WidthBox = nullptr;
    QSpinBox* HeightBox = nullptr;
};

// The export command of anything that can draw itself at a given size (a
// chart, the 3D view): the format and size dialog, then the save dialog
// through the interaction, then the file, written whole or not at all. False
// when the user cancelled; a file that cannot be written throws FileError.
bool ExportPicture(Interaction& ui, FileDialog& saveDialog, QWidget* parent, const QSize& size,
                   const PaintPicture& paint);
