#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// Asks whether files dropped on a window with data are opened or added. Its
// modal result: 1 Open, 11 Add, 2 Cancel (also Escape and closing the window).
class TOpenOrAddFrm : public QDialog {
    Q_OBJECT

public:
    explicit TOpenOrAddFrm(QWidget* owner = nullptr);

    void Button3Click();
    void reject() override;

    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
};
