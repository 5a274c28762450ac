/*
 * Builds the inversion export dialog used by both the Res2dinv and Res3dinv commands, and the
 * TInputBoxDialog that runs it. The constructor assembles the advised-option buttons, the data-set
 * choices, the 3-D grid box and the topography box; SetLayout then arranges them for 2-D or 3-D.
 * Fill loads a TInversionExportEntries. The user's clicks update the grid type, the trapezoidal
 * counts and the topography file through SetValue and the click handlers. Take copies everything
 * back, together with which button closed the dialog. A form registered in InputBoxFrm by
 * CreateInputBoxFrm is used in preference to one the dialog makes itself.
 */
#include "exports/forms/TInputBoxFrm.h"

#include "common/TQuintMesure.h"
#include "platform/Help.h"
#include "platform/Interaction.h"
#include "platform/forms/FormDialog.h"
#include "processing/forms/DialogControls.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

// Set by CreateInputBoxFrm. The form's destructor clears it, so Form never hands out a destroyed
// form.
TInputBoxFrm* InputBoxFrm = nullptr;

namespace {

constexpr int kPictureWidth = 180;
constexpr int kPictureHeight = 120;

enum class TGridPicture { Rectangular, Arbitrary, Trapezoidal, Random };

// A sketch of a grid kind: grid lines in grey, electrodes as dots; the
// arbitrary one has an electrode off the lines, the random one electrodes
// scattered in a box cut finer around them.
QPixmap GridPicture(TGridPicture kind)
{
    // Every picture is drawn on a white pixmap of the same fixed size, so the labels that share
    // one grid cell line up.
    QPixmap pixmap(kPictureWidth, kPictureHeight);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen line(QColor(150, 150, 150), 1);
    const auto dot = [&](double x, double y, const QColor& colour) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QPointF(x, y), 4, 4);
    };
    // The shared origin and column step. Rows are 30 pixels apart, so the rectangular sketch is 5
    // columns by 4 rows spanning 140 by 90 pixels.
    const double left = 20, top = 15, step = 35;
    painter.setPen(line);
    switch (kind) {
    case TGridPicture::Rectangular:
    case TGridPicture::Arbitrary:
        for (int i = 0; i < 5; ++i)
            painter.drawLine(QPointF(left + i * step, top), QPointF(left + i * step, top + 3 * 30));
        for (int j = 0; j < 4; ++j)
            painter.drawLine(QPointF(left, top + j * 30), QPointF(left + 4 * step, top + j * 30));
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 4; ++j)
                dot(left + i * step, top + j * 30, Qt::black);
        if (kind == TGridPicture::Arbitrary)
            dot(left + 2.4 * step, top + 1.6 * 30, Qt::red);
        break;
    case TGridPicture::Trapezoidal:
        for (int j = 0; j < 4; ++j) {
            // Each row moves in by 8 pixels per step at both ends, and its five dots are spread
            // evenly over the shorter line. For example, row 3 starts 24 pixels in, is 92 pixels
            // wide and has dots 23 pixels apart.
            const double shift = 8.0 * j;
            // The dot helper switches the pen off, so the line pen is set again before each row's
            // line.
            painter.setPen(line);
            painter.drawLine(QPointF(left + shift, top + j * 30), QPointF(left + 4 * step - shift, top + j * 30));
            for (int i = 0; i < 5; ++i)
                dot(left + shift + i * (4 * step - 2 * shift) / 4, top + j * 30, Qt::black);
        }
        break;
    case TGridPicture::Random: {
        const double xs[] = {0, 12, 30, 45, 62, 80, 100, 118, 130, 140};
        const double ys[] = {0, 18, 35, 52, 70, 90};
        for (double x : xs)
            painter.drawLine(QPointF(left + x, top), QPointF(left + x, top + 90));
        for (double y : ys)
            painter.drawLine(QPointF(left, top + y), QPointF(left + 140, top + y));
        const QPointF electrodes[] = {{25, 20}, {55, 45}, {90, 30}, {110, 75}, {40, 80}, {125, 55}, {70, 65}};
        for (const QPointF& e : electrodes)
            dot(left + e.x(), top + e.y(), Qt::black);
        break;
    }
    }
    return pixmap;
}

// Fixing the size keeps the four stacked labels from changing the grid box's layout as they are
// shown and hidden.
QLabel* PictureLabel(QWidget* parent, const QString& name, TGridPicture kind)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(GridPicture(kind));
    label->setFixedSize(kPictureWidth, kPictureHeight);
    return label;
}

// Names the widget and returns it, so that creating, naming and placing it fit in one expression.
template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

TInputBoxFrm::TInputBoxFrm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("InputBoxFrm"));
    setWindowTitle(QApplication::applicationName().isEmpty() ? QStringLiteral("Title")
                                                             : QApplication::applicationName());
    // Keeps only the title, system menu and close button; the customize hint drops the other
    // default title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    BuildAdvisedButtons(this);
    layout->addWidget(PanelAdvisedButtons);

    auto* columns = new QHBoxLayout;
    m_leftColumn = new QVBoxLayout;
    BuildChoices(this);
    m_leftColumn->addWidget(GroupBox1);
    m_leftColumn->addStretch();
    columns->addLayout(m_leftColumn);
    BuildGrid(this);
    // Stretch 1 gives the grid box the spare width, and the alignment keeps it at the top.
    columns->addWidget(Res3dGridGB, 1, Qt::AlignTop);
    m_rightColumn = new QVBoxLayout;
    // Creates Res3dTopoGB without placing it; SetLayout puts it in one column or the other.
    BuildTopography(this);
    CheckBoxIncludeRemoteRes3DInvGrid =
        Named(new QCheckBox(QStringLiteral("Include remote in RES3DINV grid"), this), "CheckBoxIncludeRemoteRes3DInvGrid");
    m_rightColumn->addWidget(CheckBoxIncludeRemoteRes3DInvGrid);
    m_rightColumn->addStretch();
    columns->addLayout(m_rightColumn);
    layout->addLayout(columns);

    auto* buttons = new QHBoxLayout;
    Res2dBtn = CommandButton(this, QStringLiteral("Res2dBtn"), QStringLiteral("Res2dinv"));
    Res3dBtn = CommandButton(this, QStringLiteral("Res3dBtn"), QStringLiteral("Res3dinv"));
    BitBtn2 = CommandButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Cancel"));
    BitBtn3 = CommandButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Help"));
    buttons->addStretch();
    for (QPushButton* button : {Res2dBtn, Res3dBtn, BitBtn2, BitBtn3})
        buttons->addWidget(button);
    layout->addLayout(buttons);

    // m_button records the chosen export before the dialog is accepted, and Take reads it back.
    connect(Res2dBtn, &QPushButton::clicked, this, [this] {
        m_button = TInversionExportEntries::TButton::Res2dinv;
        accept();
    });
    // The 3-D button goes through Res3dBtnClick, which may refuse to close.
    connect(Res3dBtn, &QPushButton::clicked, this, [this] { Res3dBtnClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        if (m_help)
            m_help(HelpTopic::InversionExport);
    });
    OpenDialog1.SetFilter(QStringLiteral("All (*)|*"));
    // SetLayout needs both columns and every widget it touches, so it runs only after all of them
    // are built. SetValue then brings the grid controls and picture into step with the default
    // choices.
    SetLayout(true);
    SetValue();
}

TInputBoxFrm::~TInputBoxFrm()
{
    if (InputBoxFrm == this)
        InputBoxFrm = nullptr;
}

void TInputBoxFrm::BuildAdvisedButtons(QWidget* parent)
{
    PanelAdvisedButtons = Named(new QWidget(parent), "PanelAdvisedButtons");
    auto* layout = new QHBoxLayout(PanelAdvisedButtons);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each advised button is a bold tool button driven by a QAction. The caption also serves as
    // the tooltip, the description becomes the status tip, and triggering the action runs the
    // given member.
    const auto advised = [&](const char* name, const QString& caption, const QString& description,
                             void (TInputBoxFrm::*click)()) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(caption);
        action->setStatusTip(description);
        connect(action, &QAction::triggered, this, click);
        auto* button = new QToolButton(PanelAdvisedButtons);
        button->setDefaultAction(action);
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
        layout->addWidget(button);
        return std::pair{action, button};
    };
    std::tie(AdvisedKytralAction, BitBtn4) =
        advised("AdvisedKytralAction", QStringLiteral("Advised Kytral, Tavik"),
                QStringLiteral("Preselect options for Kytral, Tavik"), &TInputBoxFrm::AdvisedKytralButtonClick);
    std::tie(AdvisedPelidromeAction, BitBtn1) =
        advised("AdvisedPelidromeAction", QStringLiteral("Advised Pelidrome"),
                QStringLiteral("Preselect options for Pelidrome"), &TInputBoxFrm::AdvisedPelidromeButtonClick);
    // The lambda's names went to the actions; the buttons are named here.
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    layout->addStretch();
}

void TInputBoxFrm::BuildChoices(QWidget* parent)
{
    GroupBox1 = Named(new QGroupBox(parent), "GroupBox1");
    auto* layout = new QVBoxLayout(GroupBox1);
    layout->addWidget(Named(new QLabel(QStringLiteral("Enter title for data set :"), GroupBox1), "Label1"));
    Edit1 = Named(new QLineEdit(GroupBox1), "Edit1");
    layout->addWidget(Edit1);
    layout->addWidget(Named(new QLabel(QStringLiteral("Electrode array :"), GroupBox1), "Label2"));
    ComboBox1 = Named(new QComboBox(GroupBox1), "ComboBox1");
    layout->addWidget(ComboBox1);
    CheckBox1 = Named(new QCheckBox(QStringLiteral("Include IP ( M ) :"), GroupBox1), "CheckBox1");
    // IP starts included, but Fill sets both its state and whether it can be changed.
    CheckBox1->setChecked(true);
    layout->addWidget(CheckBox1);
    // Makes a titled group of two radio buttons named after the group with "Item0" and "Item1",
    // fills the caller's array, and checks the given index.
    const auto radioGroup = [&](const char* name, const QString& title, const QString (&items)[2],
                                QRadioButton* (&buttons)[2], int checked) {
        auto* group = Named(new QGroupBox(title, GroupBox1), name);
        auto* groupLayout = new QVBoxLayout(group);
        for (int i = 0; i < 2; ++i) {
            buttons[i] = new QRadioButton(items[i], group);
            buttons[i]->setObjectName(QStringLiteral("%1Item%2").arg(QString::fromLatin1(name)).arg(i));
            groupLayout->addWidget(buttons[i]);
        }
        buttons[checked]->setChecked(true);
        layout->addWidget(group);
        return group;
    };
    const QString locations[2] = {QStringLiteral("Along ground surface "), QStringLiteral("True horizontal ")};
    const QString types[2] = {QStringLiteral("Apparent resistivity (Rho)"), QStringLiteral("Resistance (V/I) ")};
    RadioGroup1 = radioGroup("RadioGroup1", QStringLiteral("X location distance"), locations, XLocation, 0);
    // By default, distances run along the ground surface and the measurement is a resistance.
    RadioGroup2 = radioGroup("RadioGroup2", QStringLiteral("Type of Measurement"), types, MeasurementType, 1);
    for (int i = 0; i < 2; ++i) {
        // toggled fires for both the button losing the check and the one gaining it.
        // RememberChoice reads the checked state each time, so the stored choice ends on the
        // checked one.
        connect(XLocation[i], &QRadioButton::toggled, this,
                [this] { RememberChoice(RadioGroup1, XLocation, m_chosenXLocation); });
        connect(MeasurementType[i], &QRadioButton::toggled, this,
                [this] { RememberChoice(RadioGroup2, MeasurementType, m_chosenMeasurementType); });
    }
    IncludeGpsDataCB = Named(new QCheckBox(QStringLiteral("Include GPS data :"), GroupBox1), "IncludeGpsDataCB");
    layout->addWidget(IncludeGpsDataCB);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
}

void TInputBoxFrm::BuildGrid(QWidget* parent)
{
    Res3dGridGB = Named(new QGroupBox(QStringLiteral("Grid type"), parent), "Res3dGridGB");
    auto* layout = new QGridLayout(Res3dGridGB);
    RectangularRdBtn = Named(new QRadioButton(QStringLiteral("Rectangular"), Res3dGridGB), "RectangularRdBtn");
    TrapezoidalRdBtn = Named(new QRadioButton(QStringLiteral("Trapezoidal"), Res3dGridGB), "TrapezoidalRdBtn");
    RandomRdBtn = Named(new QRadioButton(QStringLiteral("Random grid"), Res3dGridGB), "RandomRdBtn");
    RectangularRdBtn->setChecked(true);
    AllowElectrodeCB =
        Named(new QCheckBox(QStringLiteral("Allow electrode at arbitrary position"), Res3dGridGB), "AllowElectrodeCB");
    AllowElectrodeCB->setToolTip(QStringLiteral(
        "Electrodes at arbitrary position allow to reduce the number of gridlines and therefore the number of cells "
        "in your model but can be less accurate if arbitrary electrodes are too close together..."));
    TrapezoidalPanel = Named(new QWidget(Res3dGridGB), "TrapezoidalPanel");
    auto* counts = new QGridLayout(TrapezoidalPanel);
    NbLineEdt = Named(new QLineEdit(QStringLiteral("0"), TrapezoidalPanel), "NbLineEdt");
    NbColsEdt = Named(new QLineEdit(QStringLiteral("0"), TrapezoidalPanel), "NbColsEdt");
    // Only digits can be typed, but an empty field still passes here and is then refused by
    // TakeCount.
    const auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    for (QLineEdit* edit : {NbLineEdt, NbColsEdt})
        edit->setValidator(digits);
    counts->addWidget(Named(new QLabel(QStringLiteral("Number of lines"), TrapezoidalPanel), "Label3"), 0, 0);
    counts->addWidget(NbLineEdt, 0, 1);
    counts->addWidget(Named(new QLabel(QStringLiteral("Number of columns"), TrapezoidalPanel), "Label4"), 1, 0);
    counts->addWidget(NbColsEdt, 1, 1);

    layout->addWidget(RectangularRdBtn, 0, 0);
    layout->addWidget(AllowElectrodeCB, 1, 0);
    layout->addWidget(TrapezoidalRdBtn, 2, 0);
    layout->addWidget(TrapezoidalPanel, 3, 0);
    layout->addWidget(RandomRdBtn, 4, 0);
    // The four pictures share one place; one shows at a time.
    GridImgRecnonArb = PictureLabel(Res3dGridGB, QStringLiteral("GridImgRecnonArb"), TGridPicture::Rectangular);
    GridImgRecArb = PictureLabel(Res3dGridGB, QStringLiteral("GridImgRecArb"), TGridPicture::Arbitrary);
    GridImgTrap = PictureLabel(Res3dGridGB, QStringLiteral("GridImgTrap"), TGridPicture::Trapezoidal);
    GridImgRdm = PictureLabel(Res3dGridGB, QStringLiteral("GridImgRdm"), TGridPicture::Random);
    for (QLabel* picture : {GridImgRecnonArb, GridImgRecArb, GridImgTrap, GridImgRdm})
        layout->addWidget(picture, 5, 0, Qt::AlignHCenter);

    // clicked comes only from the user, not from setChecked, so the advised buttons call SetValue
    // themselves.
    for (QRadioButton* button : {RectangularRdBtn, TrapezoidalRdBtn, RandomRdBtn})
        connect(button, &QRadioButton::clicked, this, [this] { SetValue(); });
    connect(AllowElectrodeCB, &QCheckBox::clicked, this, [this] { AllowElectrodeCBClick(); });
}

void TInputBoxFrm::BuildTopography(QWidget* parent)
{
    Res3dTopoGB = Named(new QGroupBox(QStringLiteral("Topography"), parent), "Res3dTopoGB");
    auto* layout = new QGridLayout(Res3dTopoGB);
    TopoElec = Named(new QCheckBox(QStringLiteral("Insert topography from data"), Res3dTopoGB), "TopoElec");
    AdditionalTopoCB = Named(new QCheckBox(QStringLiteral("Insert topography from external file ->"), Res3dTopoGB),
                             "AdditionalTopoCB");
    ImportFileBtn = CommandButton(Res3dTopoGB, QStringLiteral("ImportFileBtn"), QStringLiteral("Import file..."));
    layout->addWidget(TopoElec, 0, 0);
    layout->addWidget(AdditionalTopoCB, 1, 0);
    layout->addWidget(ImportFileBtn, 2, 0, Qt::AlignRight);
    // Both boxes go through SetValue, which enables Import file only while the external file box
    // is on.
    connect(TopoElec, &QCheckBox::clicked, this, [this] { SetValue(); });
    connect(AdditionalTopoCB, &QCheckBox::clicked, this, [this] { SetValue(); });
    connect(ImportFileBtn, &QPushButton::clicked, this, [this] { ImportFileBtnClick(); });
}

void TInputBoxFrm::SetServices(Interaction* ui, THelp help)
{
    m_ui = ui;
    m_help = std::move(help);
}

void TInputBoxFrm::Message(const QString& text)
{
    // Without an Interaction, the message is dropped.
    if (m_ui)
        m_ui->ShowMessage(text);
}

void TInputBoxFrm::SetLayout(bool twoD)
{
    Res2dBtn->setVisible(twoD);
    Res3dBtn->setVisible(!twoD);
    // A dialog has one default button: Return must reach the shown one.
    (twoD ? Res2dBtn : Res3dBtn)->setDefault(true);
    Res3dGridGB->setVisible(!twoD);
    // Under the choices in the narrow layout, beside the grid in the wide one.
    m_leftColumn->removeWidget(Res3dTopoGB);
    m_rightColumn->removeWidget(Res3dTopoGB);
    // Index 1 places it right after GroupBox1 and above the stretch; in the right column it goes
    // on top, above the remote check box.
    if (twoD)
        m_leftColumn->insertWidget(1, Res3dTopoGB);
    else
        m_rightColumn->insertWidget(0, Res3dTopoGB);
    Res3dTopoGB->setVisible(true);
    IncludeGpsDataCB->setVisible(twoD);
    CheckBoxIncludeRemoteRes3DInvGrid->setVisible(!twoD);
    PanelAdvisedButtons->setVisible(!twoD);
    // The width is fixed per layout, and adjustSize then fits the height to the widgets now shown.
    setFixedWidth(twoD ? kTwoDWidth : kThreeDWidth);
    adjustSize();
}

void TInputBoxFrm::Fill(const TInversionExportEntries& entries)
{
    // Reset on every fill, so any close other than the two export buttons reads as Cancel.
    m_button = TInversionExportEntries::TButton::Cancel;
    SetLayout(entries.twoD);
    // Stored before the combo box is filled, so UpdateTopographyOption and later array changes see
    // the current list.
    m_arrays = entries.arrays;
    m_detectRemote = entries.detectRemote;
    Edit1->setText(entries.title);
    {
        // The command checks the remote electrodes itself for the first array.
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->clear();
        for (const TInversionArrayItem& item : entries.arrays)
            ComboBox1->addItem(item.name);
        // -1 with an empty list, leaving no array selected.
        ComboBox1->setCurrentIndex(entries.arrays.empty() ? -1 : entries.arrayIndex);
    }
    ShowCoordinateChoices(entries.coordinates);
    Res3dBtn->setEnabled(entries.coordinates);
    CheckBox1->setEnabled(entries.ip);
    CheckBox1->setChecked(entries.includeIp);
    UpdateTopographyOption();
    // In 2-D the remote box is hidden and left as it was.
    if (!entries.twoD) {
        CheckBoxIncludeRemoteRes3DInvGrid->setEnabled(entries.remote);
        CheckBoxIncludeRemoteRes3DInvGrid->setChecked(entries.remoteInGrid);
    }
    SetValue();
}

void TInputBoxFrm::Take(TInversionExportEntries& entries) const
{
    // A rejected dialog counts as Cancel, whatever m_button holds.
    entries.button = result() == QDialog::Accepted ? m_button : TInversionExportEntries::TButton::Cancel;
    entries.title = Edit1->text();
    entries.arrayIndex = ComboBox1->currentIndex();
    entries.includeIp = CheckBox1->isChecked();
    // 1 means true horizontal and 0 along the ground; likewise 1 means resistance and 0 apparent
    // resistivity.
    entries.xLocationMode = XLocation[1]->isChecked() ? 1 : 0;
    entries.measurementType = MeasurementType[1]->isChecked() ? 1 : 0;
    entries.remoteInGrid = CheckBoxIncludeRemoteRes3DInvGrid->isChecked();
    // The grid type and counts are the values SetValue last stored, not a fresh reading of the
    // edits.
    entries.gridType = FGridType;
    entries.columns = FNbColumns;
    entries.lines = FNbLines;
    entries.allowArbitrary = AllowElectrodeCB->isChecked();
    entries.topographyFromData = TopoElec->isChecked();
    entries.topographyFromFile = AdditionalTopoCB->isChecked();
    entries.topographyFile = FTopoFileName;
    entries.includeGps = IncludeGpsDataCB->isChecked();
}

void TInputBoxFrm::ShowCoordinateChoices(bool coordinates)
{
    // Disabled first, so that the fixed pair is not taken for a choice.
    RadioGroup1->setEnabled(coordinates);
    // With coordinates, the remembered choices are checked again. Without them, along the ground
    // and resistance are forced. RememberChoice ignores these forced settings because the groups
    // are already disabled.
    RadioGroup2->setEnabled(coordinates);
    // Raw spacings give distances along the ground and resistances only.
    XLocation[coordinates ? m_chosenXLocation : 0]->setChecked(true);
    MeasurementType[coordinates ? m_chosenMeasurementType : 1]->setChecked(true);
}

// Stores 0 or 1 only while the group is enabled as seen from the dialog, so a forced setting never
// overwrites the user's own choice.
void TInputBoxFrm::RememberChoice(const QGroupBox* group, QRadioButton* const (&items)[2], int& chosen)
{
    if (group->isEnabledTo(this))
        chosen = items[1]->isChecked() ? 1 : 0;
}

// Shows exactly one of the four stacked pictures; passing none of them hides all four.
void TInputBoxFrm::ShowGridPicture(QLabel* picture)
{
    for (QLabel* each : {GridImgRecnonArb, GridImgRecArb, GridImgTrap, GridImgRdm})
        each->setVisible(each == picture);
}

// On failure the count is left unchanged and the user is told why. An empty field, or a number too
// large for an int, fails.
bool TInputBoxFrm::TakeCount(const QLineEdit* edit, int& count)
{
    bool ok = false;
    const int value = edit->text().toInt(&ok);
    if (!ok) {
        Message(QStringLiteral("\"%1\" is not a whole number.").arg(edit->text()));
        return false;
    }
    count = value;
    return true;
}

// Reads the grid radio buttons, enables the controls belonging to the chosen kind, stores
// FGridType and shows its picture. It ends by setting Import file to follow the external
// topography box.
void TInputBoxFrm::SetValue()
{
    if (RectangularRdBtn->isChecked()) {
        AllowElectrodeCB->setEnabled(true);
        TrapezoidalPanel->setEnabled(false);
        FGridType = TGridType::Rectangular;
        ShowGridPicture(AllowElectrodeCB->isChecked() ? GridImgRecArb : GridImgRecnonArb);
    } else if (TrapezoidalRdBtn->isChecked()) {
        AllowElectrodeCB->setEnabled(false);
        TrapezoidalPanel->setEnabled(true);
        FGridType = TGridType::Trapezoidal;
        // Both counts or neither: a field that holds no number keeps both.
        int columns = FNbColumns, lines = FNbLines;
        // On a count that cannot be used, the call returns early, leaving the picture and the
        // Import file button as they were.
        if (!TakeCount(NbColsEdt, columns) || !TakeCount(NbLineEdt, lines))
            return;
        FNbColumns = columns;
        FNbLines = lines;
        ShowGridPicture(GridImgTrap);
    } else {
        AllowElectrodeCB->setEnabled(false);
        TrapezoidalPanel->setEnabled(false);
        FGridType = TGridType::Random;
        ShowGridPicture(GridImgRdm);
    }
    ImportFileBtn->setEnabled(AdditionalTopoCB->isChecked());
}

// The allow-arbitrary choice changes the picture only for the rectangular grid; for the other
// kinds the box is disabled anyway.
void TInputBoxFrm::AllowElectrodeCBClick()
{
    if (RectangularRdBtn->isChecked())
        ShowGridPicture(AllowElectrodeCB->isChecked() ? GridImgRecArb : GridImgRecnonArb);
}

// Topography from the data is offered for every array but HoleSurface. An index outside m_arrays,
// including -1, counts as not HoleSurface.
void TInputBoxFrm::UpdateTopographyOption()
{
    const int index = ComboBox1->currentIndex();
    const bool holeSurface = index >= 0 && std::size_t(index) < m_arrays.size() &&
                             m_arrays[std::size_t(index)].code == ElectrodeArray::HoleSurface;
    TopoElec->setEnabled(!holeSurface);
}

void TInputBoxFrm::ComboBox1Change()
{
    // Only in the 3-D layout and with a detector: the remote box is both enabled and checked by
    // what the detector reports for the newly chosen array.
    if (CheckBoxIncludeRemoteRes3DInvGrid->isVisibleTo(this) && m_detectRemote) {
        const bool remote = m_detectRemote();
        CheckBoxIncludeRemoteRes3DInvGrid->setEnabled(remote);
        CheckBoxIncludeRemoteRes3DInvGrid->setChecked(remote);
    }
    UpdateTopographyOption();
}

void TInputBoxFrm::ImportFileBtnClick()
{
    // Cleared first, so a cancelled file dialog, or one with no Interaction, leaves no file
    // chosen.
    FTopoFileName.clear();
    if (m_ui && OpenDialog1.Execute(*m_ui))
        FTopoFileName = OpenDialog1.fileName;
}

void TInputBoxFrm::Res3dBtnClick()
{
    // The dialog stays open while a topography file is asked for but none is chosen. SetValue runs
    // on both paths, so the grid values are current before Take.
    if (AdditionalTopoCB->isChecked() && FTopoFileName.isEmpty()) {
        Message(InversionText::TopographyFileMissing);
        SetValue();
        return;
    }
    SetValue();
    m_button = TInversionExportEntries::TButton::Res3dinv;
    accept();
}

// Sets distances along the ground and a rectangular grid; the other choices are left as they are.
void TInputBoxFrm::AdvisedKytralButtonClick()
{
    XLocation[0]->setChecked(true);
    RectangularRdBtn->setChecked(true);
    SetValue();
}

void TInputBoxFrm::AdvisedPelidromeButtonClick()
{
    XLocation[1]->setChecked(true);
    RandomRdBtn->setChecked(true);
    SetValue();
}

// Made without an owner and registered in InputBoxFrm, so every TInputBoxDialog uses this form.
// The caller owns the returned widget.
std::unique_ptr<QWidget> CreateInputBoxFrm()
{
    auto form = std::make_unique<TInputBoxFrm>();
    InputBoxFrm = form.get();
    return form;
}

TInputBoxDialog::TInputBoxDialog(QWidget* owner, TExportHost& host) : m_owner(owner), m_host(host) {}

TInputBoxDialog::~TInputBoxDialog() = default;

// Prefers the registered form. Otherwise it makes one form owned by this object on first use and
// reuses it after that.
TInputBoxFrm& TInputBoxDialog::Form()
{
    if (InputBoxFrm)
        return *InputBoxFrm;
    if (!m_own)
        m_own = std::make_unique<TInputBoxFrm>(m_owner);
    return *m_own;
}

bool TInputBoxDialog::Execute(TInversionExportEntries& entries)
{
    TInputBoxFrm& form = Form();
    // Set on every run, because a registered form did not get its services from this dialog.
    form.SetServices(&m_host.UserInteraction(), [this](int topic) { m_host.ShowHelp(topic); });
    // Fill comes before the move and the modal run, so the size set by SetLayout is known when the
    // form is centred.
    form.Fill(entries);
    // Made without an owner at start-up: it opens over the window all the same.
    if (m_owner && form.parentWidget() != m_owner)
        form.move(m_owner->frameGeometry().center() - form.rect().center());
    const bool confirmed = ExecuteModalForm(form);
    // Read back on every close: the command checks the topography file
    // whichever button closed the dialog.
    form.Take(entries);
    return confirmed;
}
