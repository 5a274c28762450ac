/*
 * Builds the "Insert GPS data" dialog and the TInsertGpsDialog adapter that runs it for the GPS
 * import command. The form has a fixed layout: two point boxes, two live distance labels and a GPS
 * error field. Each box has Browse buttons that open an electrode picker or a GPS point picker,
 * and these write into the box's fields. Fill loads the caller's values, text changes refresh the
 * distances and enable OK, and BitBtn1Click checks every field into a TGpsFrame that Take hands
 * back. TInsertGpsDialog builds a fresh form for each Execute, fills it, runs it modally and takes
 * the result only on accept.
 */
#include "positioning/forms/TInsertGPSFrm.h"

#include "platform/Cp1252.h"
#include "platform/Interaction.h"
#include "platform/NumberFormat.h"
#include "positioning/forms/TSelectGPSPointFrm.h"
#include "processing/forms/TSelectElectrodeFrm.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <cmath>
#include <memory>
#include <optional>

namespace {

const QString kGeographicText = QStringLiteral("corresponding geographical position (+dd.dddddd) : ");

// Places a label at a fixed spot, with adjustSize fitting its width to the text it has now. The
// parent widget owns the label.
QLabel* Caption(QWidget* parent, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// Every field starts as "0" at a fixed 100 x 23 size; the name lets callers and tests find it.
QLineEdit* Field(QWidget* parent, const QString& name, int left, int top)
{
    auto* edit = new QLineEdit(QStringLiteral("0"), parent);
    edit->setObjectName(name);
    edit->setGeometry(left, top, 100, 23);
    return edit;
}

QPushButton* Browse(QWidget* parent, const QString& name, int left, int top)
{
    auto* button = new QPushButton(QStringLiteral("Browse"), parent);
    button->setObjectName(name);
    button->setGeometry(left, top, 75, 25);
    return button;
}

// Reads the field with the user's regional separators; text that does not parse gives nullopt,
// otherwise the value is narrowed to float.
std::optional<float> FieldValue(const QLineEdit* edit)
{
    const std::optional<double> value = ParseFloat(edit->text(), NumberSeparators::Regional());
    if (!value)
        return std::nullopt;
    return NarrowToFloat(*value);
}

}  // namespace

TInsertGPSFrm::TInsertGPSFrm(QWidget* owner, std::shared_ptr<const GpsPointList> pointList, Interaction& ui)
    : QDialog(owner), m_ui(ui)
{
    setObjectName(QStringLiteral("InsertGPSFrm"));
    setWindowTitle(QStringLiteral("Insert GPS data"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(520, 448);

    // A box placed above y = 100 gets the field names Edit1 to Edit4 from PointBox, and the one at
    // 152 gets Edit5 to Edit8, so these tops decide the names.
    GroupBox1 = PointBox(QStringLiteral("Reference point"), 8, QStringLiteral("position in the array (m) :"), Edit1,
                         Edit2, Edit3, Edit4, ElAXYBtn, ElAGPSBtn);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox2 = PointBox(QStringLiteral("Direction point "), 152, QStringLiteral("position in the array (m) : "),
                         Edit5, Edit6, Edit7, Edit8, ElBXYBtn, ElBGPSBtn);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));

    Caption(this, QStringLiteral("Distance between electrodes :"), 16, 300);
    // Starts empty and is filled by UpdateArrayDistance. Without a layout the label keeps the size
    // adjustSize gave its empty text, so the minimum width leaves room for the distance.
    Label20 = Caption(this, QString(), 220, 300);
    Label20->setObjectName(QStringLiteral("Label20"));
    Label20->setMinimumWidth(200);
    Caption(this, QStringLiteral("GPS distance :"), 16, 322);
    Label22 = Caption(this, QString(), 220, 322);
    Label22->setObjectName(QStringLiteral("Label22"));
    Label22->setMinimumWidth(200);

    GroupBox3 = new QGroupBox(QStringLiteral("Resolution"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    GroupBox3->setGeometry(8, 346, 504, 52);
    Caption(GroupBox3, QStringLiteral("Gps positionning error (m):"), 8, 24);
    GpsPosEdt = Field(GroupBox3, QStringLiteral("GpsPosEdt"), 212, 20);
    GpsPosEdt->setText(QStringLiteral("5"));

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(336, 410, 80, 27);
    BitBtn1->setDefault(true);
    // OK stays disabled until a distance update runs. UpdateArrayDistance turns it on only when
    // its four fields parse, while UpdateGpsDistance turns it on at once.
    BitBtn1->setEnabled(false);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(432, 410, 80, 27);

    // The error field also reruns the array distance, so editing it enables OK only while the four
    // array fields hold numbers.
    for (QLineEdit* edit : {Edit1, Edit2, Edit5, Edit6, GpsPosEdt})
        connect(edit, &QLineEdit::textChanged, this, &TInsertGPSFrm::UpdateArrayDistance);
    for (QLineEdit* edit : {Edit3, Edit4, Edit7, Edit8})
        connect(edit, &QLineEdit::textChanged, this, &TInsertGPSFrm::UpdateGpsDistance);
    connect(ElAXYBtn, &QPushButton::clicked, this, &TInsertGPSFrm::ElAXYBtnClick);
    connect(ElBXYBtn, &QPushButton::clicked, this, &TInsertGPSFrm::ElBXYBtnClick);
    connect(ElAGPSBtn, &QPushButton::clicked, this, &TInsertGPSFrm::ElAGPSBtnClick);
    connect(ElBGPSBtn, &QPushButton::clicked, this, &TInsertGPSFrm::ElBGPSBtnClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TInsertGPSFrm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    // Both pickers are children of this dialog and are watched through QPointer, so the Pick
    // methods see null if a picker has been destroyed.
    FElectrodePicker = new TSelectElectrodeFrm(this);
    FGpsPointPicker = new TSelectGPSPointFrm(this, std::move(pointList));
}

// Creates one point box and returns its four fields and two Browse buttons through the reference
// parameters, so the constructor can keep them in its members.
QGroupBox* TInsertGPSFrm::PointBox(const QString& title, int top, const QString& arrayText, QLineEdit*& x,
                                   QLineEdit*& y, QLineEdit*& latitude, QLineEdit*& longitude,
                                   QPushButton*& xyBrowse, QPushButton*& gpsBrowse)
{
    // The fields are named in order: X, Y, latitude, longitude.
    const int first = top < 100 ? 1 : 5;
    const auto name = [first](int offset) { return QStringLiteral("Edit%1").arg(first + offset); };
    auto* box = new QGroupBox(title, this);
    box->setGeometry(8, top, 504, 136);
    Caption(box, arrayText, 8, 20);
    Caption(box, QStringLiteral("X :"), 16, 44);
    x = Field(box, name(0), 44, 40);
    Caption(box, QStringLiteral("Y :"), 164, 44);
    y = Field(box, name(1), 192, 40);
    xyBrowse = Browse(box, first == 1 ? QStringLiteral("ElAXYBtn") : QStringLiteral("ElBXYBtn"), 416, 39);
    Caption(box, kGeographicText, 8, 74);
    Caption(box, QStringLiteral("Latitude :"), 16, 100);
    latitude = Field(box, name(2), 92, 96);
    Caption(box, QStringLiteral("Longitude :"), 204, 100);
    longitude = Field(box, name(3), 288, 96);
    gpsBrowse = Browse(box, first == 1 ? QStringLiteral("ElAGPSBtn") : QStringLiteral("ElBGPSBtn"), 416, 95);
    return box;
}

// The reference latitude gets focus only after the base class has shown the dialog.
void TInsertGPSFrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Edit3->setFocus();
}

// Copies positions into Edit1 to Edit8 in order. There must be no more than eight, while fewer
// leave the remaining fields at "0". Only the electrode Browse buttons can be hidden; the GPS ones
// stay visible.
void TInsertGPSFrm::Fill(const TInsertGpsValues& values)
{
    QLineEdit* const fields[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8};
    for (std::size_t i = 0; i < values.positions.size(); ++i)
        fields[i]->setText(values.positions[i]);
    ElAXYBtn->setVisible(values.electrodeBrowse);
    ElBXYBtn->setVisible(values.electrodeBrowse);
    if (!values.electrodes.empty())
        FillElectrodePicker(values);
}

// Repainting is paused while the grid is rebuilt. Each electrode must supply at least three
// strings, one for each column, and the grid takes ownership of each new item.
void TInsertGPSFrm::FillElectrodePicker(const TInsertGpsValues& values)
{
    QTableWidget* grid = FElectrodePicker->StringGrid1;
    grid->setUpdatesEnabled(false);
    grid->setHorizontalHeaderLabels({values.electrodeCaptions.begin(), values.electrodeCaptions.end()});
    grid->setRowCount(int(values.electrodes.size()));
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < 3; ++column)
            grid->setItem(row, column, new QTableWidgetItem(values.electrodes[std::size_t(row)][std::size_t(column)]));
    }
    grid->setUpdatesEnabled(true);
}

// Only the frame goes back. It is the default TGpsFrame unless BitBtn1Click has accepted.
void TInsertGPSFrm::Take(TInsertGpsValues& values) const
{
    values.frame = FResults;
}

// A cancelled or missing picker leaves the fields untouched. A pick sets both fields, and their
// textChanged signals recompute the array distance.
void TInsertGPSFrm::PickElectrode(QLineEdit* x, QLineEdit* y)
{
    if (!FElectrodePicker || FElectrodePicker->exec() != QDialog::Accepted)
        return;
    x->setText(Cp1252::Decode(FElectrodePicker->FSelectedX));
    y->setText(Cp1252::Decode(FElectrodePicker->FSelectedY));
}

// As with electrodes, a pick fills both fields, which triggers UpdateGpsDistance through
// textChanged.
void TInsertGPSFrm::PickGpsPoint(QLineEdit* latitude, QLineEdit* longitude)
{
    if (!FGpsPointPicker || FGpsPointPicker->exec() != QDialog::Accepted)
        return;
    latitude->setText(Cp1252::Decode(FGpsPointPicker->FLatitude));
    longitude->setText(Cp1252::Decode(FGpsPointPicker->FLongitude));
}

// Buttons named A act on the reference point's fields, and those named B act on the direction
// point's fields.
void TInsertGPSFrm::ElAXYBtnClick()
{
    PickElectrode(Edit1, Edit2);
}

void TInsertGPSFrm::ElBXYBtnClick()
{
    PickElectrode(Edit5, Edit6);
}

void TInsertGPSFrm::ElAGPSBtnClick()
{
    PickGpsPoint(Edit3, Edit4);
}

void TInsertGPSFrm::ElBGPSBtnClick()
{
    PickGpsPoint(Edit7, Edit8);
}

// If any of the four fields does not parse, the label is cleared and OK keeps its state. Otherwise
// the plane distance is truncated to whole metres: from (0,0) to (3,4) gives "5m", and to (1,1)
// gives 1.41, shown as "1m".
void TInsertGPSFrm::UpdateArrayDistance()
{
    const std::optional<float> refX = FieldValue(Edit1);
    const std::optional<float> refY = FieldValue(Edit2);
    const std::optional<float> dirX = FieldValue(Edit5);
    const std::optional<float> dirY = FieldValue(Edit6);
    if (!refX || !refY || !dirX || !dirY) {
        Label20->clear();
        return;
    }
    BitBtn1->setEnabled(true);
    const float dx = *dirX - *refX;
    const float dy = *dirY - *refY;
    // The squares are summed in float before the square root is taken in double.
    const double distance = std::trunc(std::sqrt(double(dx * dx + dy * dy)));
    Label20->setText(FormatFloat(u"0", distance, NumberSeparators::Point()) + QStringLiteral("m"));
}

// Converts all four angles from degrees to radians. If any is not a number, the label is cleared.
// OK has already been enabled either way.
void TInsertGPSFrm::UpdateGpsDistance()
{
    BitBtn1->setEnabled(true);
    // The angles stay in double: in float, a thousandth of a degree would be
    // off by some decimetres.
    const auto radians = [](const QLineEdit* edit) -> std::optional<double> {
        const std::optional<double> degrees = ParseFloat(edit->text(), NumberSeparators::Regional());
        return degrees ? std::optional<double>(*degrees * kDialogRadiansPerDegree) : std::nullopt;
    };
    const std::optional<double> latitude1 = radians(Edit3);
    const std::optional<double> longitude1 = radians(Edit4);
    const std::optional<double> latitude2 = radians(Edit7);
    const std::optional<double> longitude2 = radians(Edit8);
    if (!latitude1 || !longitude1 || !latitude2 || !longitude2) {
        Label22->clear();
        return;
    }
    // The distance comes back as a float and is shown with one optional decimal in the regional
    // format.
    const float distance = HaversineMetres(*latitude1, *longitude1, *latitude2, *longitude2);
    Label22->setText(FormatFloat(u"0.#", distance, NumberSeparators::Regional()) + QStringLiteral("m"));
}

// Each row links a field, the name used in the error message, and the TGpsFrame member that
// receives its value.
void TInsertGPSFrm::BitBtn1Click()
{
    struct Result {
        QLineEdit* edit;
        const char* name;
        float TGpsFrame::*value;
    };
    const Result results[] = {
        {Edit1, "Reference point X", &TGpsFrame::refX},
        {Edit2, "Reference point Y", &TGpsFrame::refY},
        {Edit3, "Reference point latitude", &TGpsFrame::refLatitude},
        {Edit4, "Reference point longitude", &TGpsFrame::refLongitude},
        {Edit5, "Direction point X", &TGpsFrame::dirX},
        {Edit6, "Direction point Y", &TGpsFrame::dirY},
        {Edit7, "Direction point latitude", &TGpsFrame::dirLatitude},
        {Edit8, "Direction point longitude", &TGpsFrame::dirLongitude},
        {GpsPosEdt, "Gps positionning error", &TGpsFrame::gpsError},
    };
    // Every field is checked before any result is taken: the dialog stays
    // open on the first that is no number.
    TGpsFrame frame;
    // Fields are checked in table order. The first one that is not a number is named in a message,
    // focused and selected, and FResults stays unchanged.
    for (const Result& result : results) {
        const std::optional<float> value = FieldValue(result.edit);
        if (!value) {
            m_ui.ShowMessage(QStringLiteral("%1: \"%2\" is not a valid number")
                                 .arg(QString::fromLatin1(result.name), result.edit->text()));
            result.edit->setFocus();
            result.edit->selectAll();
            return;
        }
        // Writes through the member pointer into the local frame, so a partly read frame is never
        // stored.
        frame.*result.value = *value;
    }
    // Reached only when all nine fields parsed.
    FResults = frame;
    accept();
}

// The owner pointer is null if the owner window is gone. Cancel returns false with values left as
// they were, and the unique_ptr destroys the form on return in both cases.
bool TInsertGpsDialog::Execute(TInsertGpsValues& values)
{
    const auto form = std::make_unique<TInsertGPSFrm>(m_owner.data(), values.pointList, m_ui);
    form->Fill(values);
    if (!ExecuteModalForm(*form))
        return false;
    form->Take(values);
    return true;
}
