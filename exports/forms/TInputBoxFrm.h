#pragma once

#include "exports/InversionExport.h"
#include "platform/FileDialog.h"

#include <QDialog>
#include <functional>
#include <memory>

class Interaction;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The options of the inversion exports, in a 2-D layout ("Res2dinv") or a
// 3-D one ("Res3dinv": grid type, remote electrodes, advised settings). Made
// once at start-up: what the user chose for x location, measurement type,
// grid, topography, GPS and arbitrary positions is there again at the next use.
class TInputBoxFrm : public QDialog {
    Q_OBJECT

public:
    using THelp = std::function<void(int topic)>;
    static constexpr int kTwoDWidth = 360;
    static constexpr int kThreeDWidth = 1000;

    explicit TInputBoxFrm(QWidget* owner = nullptr);
    ~TInputBoxFrm() override;

    // Where messages and the file dialog go, and the help.
    void SetServices(Interaction* ui, THelp help);
    void Fill(const TInversionExportEntries& entries);
    void Take(TInversionExportEntries& entries) const;

    void SetLayout(bool twoD);
    void SetValue();
    void UpdateTopographyOption();

    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* XLocation[2] = {};
    QGroupBox* RadioGroup2 = nullptr;
    QRadioButton* MeasurementType[2] = {};
    QCheckBox* IncludeGpsDataCB = nullptr;
    QPushButton* Res2dBtn = nullptr;
    QPushButton* Res3dBtn = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QGroupBox* Res3dGridGB = nullptr;
    QRadioButton* RectangularRdBtn = nullptr;
    QRadioButton* TrapezoidalRdBtn = nullptr;
    QRadioButton* RandomRdBtn = nullptr;
    QCheckBox* AllowElectrodeCB = nullptr;
    QWidget* TrapezoidalPanel = nullptr;
    QLineEdit* NbLineEdt = nullptr;
    QLineEdit* NbColsEdt = nullptr;
    QGroupBox* Res3dTopoGB = nullptr;
    QCheckBox* TopoElec = nullptr;
    QCheckBox* AdditionalTopoCB = nullptr;
    QPushButton* ImportFileBtn = nullptr;
    QCheckBox* CheckBoxIncludeRemoteRes3DInvGrid = nullptr;
    QWidget* PanelAdvisedButtons = nullptr;
    QAction* AdvisedKytralAction = nullptr;
    QAction* AdvisedPelidromeAction = nullptr;
    QToolButton* BitBtn4 = nullptr;
    QToolButton* BitBtn1 = nullptr;
    QLabel* GridImgRecnonArb = nullptr;
    QLabel* GridImgRecArb = nullptr;
    QLabel* GridImgTrap = nullptr;
    QLabel* GridImgRdm = nullptr;
    FileDialog OpenDialog1{FileDialog::Kind::Open};

private:
    void BuildChoices(QWidget* parent);
    void BuildGrid(QWidget* parent);
    void BuildTopography(QWidget* parent);
    void BuildAdvisedButtons(QWidget* parent);
    void ShowCoordinateChoices(bool coordinates);
    void RememberChoice(const QGroupBox* group, QRadioButton* const (&items)[2], int& chosen);
    void ShowGridPicture(QLabel* picture);
    void AllowElectrodeCBClick();
    void ComboBox1Change();
    void ImportFileBtnClick();
    void Res3dBtnClick();
    void AdvisedKytralButtonClick();
    void AdvisedPelidromeButtonClick();
    bool TakeCount(const QLineEdit* edit, int& count);
    void Message(const QString& text);

    QVBoxLayout* m_leftColumn = nullptr;
    QVBoxLayout* m_rightColumn = nullptr;
    Interaction* m_ui = nullptr;
    THelp m_help;
    std::function<bool()> m_detectRemote;
    std::vector<TInversionArrayItem> m_arrays;
    TInversionExportEntries::TButton m_button = TInversionExportEntries::TButton::Cancel;
    QString FTopoFileName;
    int FNbColumns = 0;
    int FNbLines = 0;
    TGridType FGridType = TGridType::Rectangular;
    // The x location and measurement type last chosen while the data allowed
    // a choice: data without true coordinates show the fixed pair and leave
    // these for the next data that have them.
    int m_chosenXLocation = 0;
    int m_chosenMeasurementType = 1;
};

// The dialog made at start-up; null before and after.
extern TInputBoxFrm* InputBoxFrm;
std::unique_ptr<QWidget> CreateInputBoxFrm();

// The options dialog the command asks through: the form of start-up (or one
// of its own when there is none), with the window's messages and help.
class TInputBoxDialog final : public TInversionExportDialog {
public:
    TInputBoxDialog(QWidget* owner, TExportHost& host);
    ~TInputBoxDialog() override;

    bool Execute(TInversionExportEntries& entries) override;

private:
    TInputBoxFrm& Form();

    QWidget* m_owner;
    TExportHost& m_host;
    std::unique_ptr<TInputBoxFrm> m_own;
};
