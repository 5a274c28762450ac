#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QPushButton;
class QTableWidget;

// The custom-header editor: one row per column, the "Standard" caption as key
// and the caption being edited as value.
class TCustomHeaderFrm : public QDialog {
    Q_OBJECT

public:
    explicit TCustomHeaderFrm(QWidget* owner);

    void ClearHeaders();
    void AddHeader(const QString& key, const QString& value);
    // The values in row order.
    QStringList GetCustomHeaders() const;

    QTableWidget* ValueListEditor1;
    QPushButton* okButton;
    QPushButton* cancelButton;
};
