#pragma once

#include "positioning/SequoraDocument.h"

#include <QDialog>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

// "Import Sequora V1, V2": the document's comment and the choice of the
// electrode array its records get.
class TKytralSequoraFrm : public QDialog {
    Q_OBJECT

public:
    explicit TKytralSequoraFrm(QWidget* owner);

    void Fill(const TSequoraValues& values);
    void Take(TSequoraValues& values) const;

    QComboBox* ElarrayCb = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;

private:
    void BitBtn3Click();
};
