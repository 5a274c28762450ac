#pragma once

#include "common/RowKeep.h"
#include "platform/CommandDialog.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class TKytral;

// What the remote-electrode dialog shows and gives back: whether the exact
// geometric factor is used, and the positions of the remote current (C2) and
// potential (P2) electrodes as the user typed them.
struct TRemoteElectrodeEntries {
    // In: the dialog shows the P2 position (pole-pole data only).
    bool showP2 = false;
    bool exactFactor = false;
    QString c2[3] = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    QString p2[3] = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
};
using TRemoteElectrodeDialog = TCommandDialog<TRemoteElectrodeEntries>;

// What the water survey dialog gives back, as the user typed it: the water's
// resistivity (ohm.m) and the distance from the sounder to the first current
// electrode (m).
struct TWaterSurveyEntries {
    QString waterResistivity = QStringLiteral("0");
    QString distance = QStringLiteral("0");
};
using TWaterSurveyDialog = TCommandDialog<TWaterSurveyEntries>;

// The dialogs the writer asks through, for the files that need them.
struct TRes2dinvDialogs {
    TRemoteElectrodeDialog& remote;
    TWaterSurveyDialog& water;
};

// The choices of the inversion export's options dialog.
struct TRes2dinvOptions {
    QByteArray title;
    // The electrode array to write, or kAllArrays.
    int arrayCode = kAllArrays;
    bool includeIp = false;
    // 0 along the ground surface, 1 true horizontal.
    int xLocationMode = 0;
    // 0 apparent resistivity, 1 resistance.
    int measurementType = 0;
    bool includeGps = false;
    // Bit 0: topography from the data; bit 1: from topographyFile.
    uint16_t topographyMode = 0;
    QString topographyFile;

    static constexpr int kAllArrays = 255;
};

// The kept rows of one electrode array (or of all) as a 2-D inversion data
// file, replacing the data set's text stream. Returns the number of data
// lines written; 0 when nothing usable was written (no kept row of the array,
// raw spacing values of an array the file cannot take in spacing form, a
// remote position that is no number), after the message that says why.
// The keep list is only read.
int ExportRes2dinv(TKytral& data, const TRowKeepList& rows, const TRes2dinvOptions& options,
                   const TRes2dinvDialogs& dialogs);
// The same with the topography file's content read already; the options'
// file name is not opened.
int ExportRes2dinv(TKytral& data, const TRowKeepList& rows, const TRes2dinvOptions& options,
                   const TRes2dinvDialogs& dialogs, const QByteArray& topographyFile);

// Which electrodes keep one position (within 0.001 m) over every kept row
// with true coordinates: those are remote. False, after a message, when both
// current or both potential electrodes come out remote (as with a single
// such row).
struct TRemoteElectrodes {
    bool a = true, b = true, m = true, n = true;
    // The row the others were compared with (the first kept row with true
    // coordinates): it holds the remote positions. -1 without such a row.
    int referenceRow = -1;
};
bool DetectRemoteElectrodes(const TKytral& data, const TRowKeepList& rows, TRemoteElectrodes& remote);
// Detection succeeded and found at least one remote electrode.
bool HasRemoteElectrodes(const TKytral& data, const TRowKeepList& rows);
