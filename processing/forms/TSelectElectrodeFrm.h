#pragma once

#include <QByteArray>
#include <QDialog>

class QPushButton;
class QTableWidget;

// Lets the user pick one electrode from a table the caller fills: a heading
// (the table's header) and one row per electrode with x, y and z. On OK, X and
// Y of the row chosen are in FSelectedX and FSelectedY; a double click on a row
// chooses it like OK. Cancel leaves them as they were.
class TSelectElectrodeFrm : public QDialog {
    Q_OBJECT

public:
    explicit TSelectElectrodeFrm(QWidget* owner = nullptr);

    void BitBtn1Click();

    QTableWidget* StringGrid1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QByteArray FSelectedX;
    QByteArray FSelectedY;

protected:
    void showEvent(QShowEvent* event) override;
};
