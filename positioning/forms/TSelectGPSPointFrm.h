#pragma once

#include "positioning/GpsPointList.h"

#include <QByteArray>
#include <QDialog>
#include <memory>

class QListView;
class QPushButton;

// "Select GPS Point": one line per point of a GPS file (a PCX5 track's own
// lines), from the list its caller read. OK, or a double click, takes the
// latitude and longitude texts of the chosen line into FLatitude and
// FLongitude; on a line without a point the dialog stays open and they keep
// their texts. The lines are made as they are shown, so a track of millions
// of points opens at once.
class TSelectGPSPointFrm : public QDialog {
    Q_OBJECT

public:
    TSelectGPSPointFrm(QWidget* owner, std::shared_ptr<const GpsPointList> list);

    void BitBtn1Click();

    QListView* ListBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

    QByteArray FLatitude;
    QByteArray FLongitude;

private:
    const GpsFileKind m_kind;
};
