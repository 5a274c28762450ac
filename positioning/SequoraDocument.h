#pragma once

#include "platform/CommandDialog.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class TKytral;
class TKytralSequora;

namespace SequoraText {
inline const QString FileTypes = QStringLiteral("Sequora (*.0xx)|*.0??");
}  // namespace SequoraText

// A document of the sequence program: its header, electrode table,
// quadripoles and the readings taken with them, little-endian and packed.
#pragma pack(push, 1)

struct TSequoraHeader {
    char Magic[5];    // "_DOC_"
    char Program[7];  // "Sequora"
    uint8_t Unused1[35];
    char Text1[32];
    char Text2[48];
    uint8_t Unused2[16];
    int16_t IpFlag;  // 1: the readings carry IP windows
    uint8_t Unused3[4];
    int8_t StackMin;
    int8_t Qmax;
    int16_t ElectrodeCount;
    int16_t PulseCode;  // 0: 2000 ms, 1: 1000 ms, 2: 500 ms
    int16_t StackMax;
    uint8_t Unused4[2];
    int16_t QuadripoleCount;
    char Text3[10];
    float Area;
    float Line;
};

struct TSequoraElectrode {
    uint8_t Unused1[2];
    float X, Y, Z;
    uint8_t Unused2[2];
};

// Electrode numbers count from 1; a number below 1 stands for an electrode at infinity.
struct TSequoraQuadripole {
    int16_t A, B, M, N;
    uint8_t Unused[2];
    float K;
};

// Without IP windows a reading ends after Dev (kShortReadingSize bytes).
struct TSequoraReading {
    float Vp;
    float In;
    int16_t Dev;
    int16_t Window[4];  // tenths of mV/V
};

#pragma pack(pop)

static_assert(sizeof(TSequoraHeader) == 179);
static_assert(offsetof(TSequoraHeader, Program) == 5);
static_assert(offsetof(TSequoraHeader, Unused1) == 12);
static_assert(offsetof(TSequoraHeader, Text1) == 47);
static_assert(offsetof(TSequoraHeader, Text2) == 79);
static_assert(offsetof(TSequoraHeader, Unused2) == 127);
static_assert(offsetof(TSequoraHeader, IpFlag) == 143);
static_assert(offsetof(TSequoraHeader, Unused3) == 145);
static_assert(offsetof(TSequoraHeader, StackMin) == 149);
static_assert(offsetof(TSequoraHeader, Qmax) == 150);
static_assert(offsetof(TSequoraHeader, ElectrodeCount) == 151);
static_assert(offsetof(TSequoraHeader, PulseCode) == 153);
static_assert(offsetof(TSequoraHeader, StackMax) == 155);
static_assert(offsetof(TSequoraHeader, Unused4) == 157);
static_assert(offsetof(TSequoraHeader, QuadripoleCount) == 159);
static_assert(offsetof(TSequoraHeader, Text3) == 161);
static_assert(offsetof(TSequoraHeader, Area) == 171);
static_assert(offsetof(TSequoraHeader, Line) == 175);

static_assert(sizeof(TSequoraElectrode) == 16);
static_assert(offsetof(TSequoraElectrode, X) == 2);
static_assert(offsetof(TSequoraElectrode, Y) == 6);
static_assert(offsetof(TSequoraElectrode, Z) == 10);
static_assert(offsetof(TSequoraElectrode, Unused2) == 14);

static_assert(sizeof(TSequoraQuadripole) == 14);
static_assert(offsetof(TSequoraQuadripole, B) == 2);
static_assert(offsetof(TSequoraQuadripole, M) == 4);
static_assert(offsetof(TSequoraQuadripole, N) == 6);
static_assert(offsetof(TSequoraQuadripole, Unused) == 8);
static_assert(offsetof(TSequoraQuadripole, K) == 10);

static_assert(sizeof(TSequoraReading) == 18);
static_assert(offsetof(TSequoraReading, In) == 4);
static_assert(offsetof(TSequoraReading, Dev) == 8);
static_assert(offsetof(TSequoraReading, Window) == 10);

// What a document holds, bounded and checked: at most kMaxElectrodes
// electrodes, a known pulse code, and quadripoles whose electrodes are in the
// table. The entries are the quadripoles read whole together with their
// readings; a document shorter than its counts has fewer.
struct TSequoraDocument {
    static constexpr int kMaxElectrodes = 255;
    static constexpr int kShortReadingSize = 10;

    TSequoraHeader header{};
    // Electrode number k is entry k - 1; entries the document does not hold are zero.
    std::vector<TSequoraElectrode> electrodes;
    std::vector<TSequoraQuadripole> quadripoles;
    // One per quadripole; the windows are zero without IP.
    std::vector<TSequoraReading> readings;

    bool HasIpWindows() const { return header.IpFlag == 1; }
};

// The document in bytes; nothing when it is not one (magic or program word)
// or breaks the bounds above, which the command reports as "Unvalid file".
std::optional<TSequoraDocument> ReadSequoraDocument(QByteArrayView bytes);

// The data set's comment: the three texts (at most 32, 48 and 10
// characters), each on its line, then the survey lines.
QString SequoraComment(const TSequoraHeader& header);

// Replaces the records of data by one per entry of the document, of the
// electrode-array code given, and builds the file image.
void BuildSequoraRecords(TKytral& data, const TSequoraDocument& document, int16_t array);

// What the import dialog shows and hands back.
struct TSequoraValues {
    QStringList arrayNames;
    int arrayIndex = 0;
    QString comment;
};

enum class TSequoraImportResult { Imported, UnvalidFile, Cancelled };

// Reads the document, shows its comment in the dialog with the array names of
// data (the mixed array chosen) and, on OK, fills data from it with the
// chosen array. Data are changed only when the result is Imported.
TSequoraImportResult ImportSequoraDocument(TKytralSequora& data, QByteArrayView bytes,
                                           TCommandDialog<TSequoraValues>& dialog);
