#pragma once

#include "exports/SoundingExport.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Extract sounding": the sounding location (mid point), the width of the
// window centred on it, both in the user's number format, and whether
// quadripoles that are not symmetrical are kept. OK is offered only while
// both edits hold a number.
class TExportSoundingFrm : public QDialog {
    Q_OBJECT

public:
    explicit TExportSoundingFrm(QWidget* owner);

    void Fill(const TSoundingEntries& entries);
    void Take(TSoundingEntries& entries) const;

    QLabel* Label1 = nullptr;
    QLineEdit* XLocEdit = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* XSpanEdit = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

private:
    // Either edit changed: OK follows both.
    void EditChange();
};
