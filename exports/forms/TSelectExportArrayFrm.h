#pragma once

#include "exports/ExportArrayChoice.h"

#include <QDialog>
#include <QStringList>
#include <optional>

class QComboBox;
class QGroupBox;
class QPushButton;

// Lets the user pick the electrode array an export writes. SetChoices fills
// the list as the export does (ExportArrayChoices); after OK, ChosenArray
// gives the code of the array picked.
class TSelectExportArrayFrm : public QDialog {
    Q_OBJECT

public:
    explicit TSelectExportArrayFrm(QWidget* owner = nullptr);

    // One item per name; OK only with at least one, the first selected.
    void SetChoices(const QStringList& names);
    std::optional<int> ChosenArray() const;
    // The dialog of an export: Fill sets the choices, Take gives the code.
    void Fill(const TExportArraySelection& selection) { SetChoices(selection.names); }
    void Take(TExportArraySelection& selection) const { selection.code = ChosenArray().value_or(-1); }

    void FormActivate();

    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QComboBox* ComboBox1 = nullptr;

protected:
    bool event(QEvent* event) override;
};
