#pragma once

#include "positioning/GpsImport.h"
#include "platform/forms/FormDialog.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class Interaction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TSelectElectrodeFrm;
class TSelectGPSPointFrm;

// "Insert GPS data": a reference and a direction point, each as a position in
// the array and on the globe, and the GPS positioning error. While the user
// types it shows the distance of the two array points and the great-circle
// distance of the two GPS points. OK stays off until a field changes, and
// refuses a field that is no number, naming it.
class TInsertGPSFrm : public QDialog {
    Q_OBJECT

public:
    // The point picker lists pointList, the list its caller read.
    TInsertGPSFrm(QWidget* owner, std::shared_ptr<const GpsPointList> pointList, Interaction& ui);

    void Fill(const TInsertGpsValues& values);
    void Take(TInsertGpsValues& values) const;

    void ElAXYBtnClick();
    void ElBXYBtnClick();
    void ElAGPSBtnClick();
    void ElBGPSBtnClick();
    void UpdateArrayDistance();
    void UpdateGpsDistance();
    void BitBtn1Click();

    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QLineEdit* Edit8 = nullptr;
    QLineEdit* GpsPosEdt = nullptr;
    QPushButton* ElAXYBtn = nullptr;
    QPushButton* ElAGPSBtn = nullptr;
    QPushButton* ElBXYBtn = nullptr;
    QPushButton* ElBGPSBtn = nullptr;
    QLabel* Label20 = nullptr;
    QLabel* Label22 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

    QPointer<TSelectElectrodeFrm> FElectrodePicker;
    QPointer<TSelectGPSPointFrm> FGpsPointPicker;

    TGpsFrame FResults;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* PointBox(const QString& title, int top, const QString& arrayText, QLineEdit*& x, QLineEdit*& y,
                        QLineEdit*& latitude, QLineEdit*& longitude, QPushButton*& xyBrowse,
                        QPushButton*& gpsBrowse);
    void FillElectrodePicker(const TInsertGpsValues& values);
    void PickElectrode(QLineEdit* x, QLineEdit* y);
    void PickGpsPoint(QLineEdit* latitude, QLineEdit* longitude);

    Interaction& m_ui;
};

// The dialog over the owner window, built anew for each file.
class TInsertGpsDialog final : public TCommandDialog<TInsertGpsValues> {
public:
    TInsertGpsDialog(QWidget* owner, Interaction& ui) : m_owner(owner), m_ui(ui) {}

    bool Execute(TInsertGpsValues& values) override;

private:
    QPointer<QWidget> m_owner;
    Interaction& m_ui;
};
