#pragma once

#include <QDialog>
#include <memory>
#include <optional>

class Interaction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TPEGraphFrm;
class TProcessingHost;

// "Section scale": the value scale of the pseudo-section graph, automatic
// from the last build's range or typed by hand. The choice goes into the
// host's plot fields, so every later drawing keeps it; the boxes keep their
// texts between showings.
class TGraphScaleFrm : public QDialog {
    Q_OBJECT

public:
    // Null ui: Qt's own dialogs over the window.
    TGraphScaleFrm(QWidget* owner, Interaction* ui);
    ~TGraphScaleFrm() override;

    // Where the choice goes and which graph it is applied to; set by the
    // window before each showing.
    void Attach(TProcessingHost& host, TPEGraphFrm& view);

    void FormShow();
    void AutoScaleRbClick();
    void BitBtn1Click();
    // Takes the choice over and applies it; false, with a message and nothing
    // changed, when the manual bounds are not two numbers in order.
    bool ApplyScale();

    QGroupBox* ScaleGb = nullptr;
    QLineEdit* MinEdt = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* MaxEdt = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QCheckBox* AutoScaleRb = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void WriteAutomaticBounds();
    std::optional<double> ReadBox(QLineEdit* box);

    std::unique_ptr<Interaction> m_ownUi;
    Interaction& m_ui;
    TProcessingHost* m_host = nullptr;
    TPEGraphFrm* m_view = nullptr;
};

// The dialog created hidden at start-up with the program's other forms.
extern TGraphScaleFrm* GraphScaleFrm;
std::unique_ptr<QWidget> CreateGraphScaleFrm(Interaction* ui = nullptr);
