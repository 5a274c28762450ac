#pragma once

#include "positioning/GpsFileWalk.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

class Interaction;
class QListWidget;
class QPushButton;

// "Select GPS Point": one line per point of a GPS file (a PCX5 track's own
// lines), read when the dialog is built. OK, or a double click, takes the
// latitude and longitude texts of the chosen line into FLatitude and
// FLongitude; on a line without a point the dialog stays open and they keep
// their texts. A damaged file lists the points before the damage and says so
// once, as the dialog is built.
class TSelectGPSPointFrm : public QDialog {
    Q_OBJECT

public:
    // Raises NumberError for a GPX number that is no number.
    TSelectGPSPointFrm(QWidget* owner, const QString& fileName, Interaction& ui);

    void BitBtn1Click();

    QListWidget* ListBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

    QByteArray FLatitude;
    QByteArray FLongitude;
    const QString FFileName;

private:
    const GpsFileKind m_kind;
};
