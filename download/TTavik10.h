#pragma once

#include "common/TKytral.h"

#include <cstddef>
#include <cstdint>

class MemoryStream;

// The ten-channel receiver's memory dump: texts, one reading header, then blocks
// of one 150-byte record per channel until the dump ends.
#pragma pack(push, 1)
struct TTavik10ReadingHeader {
    int16_t ChannelCount = 0;  // channel records per block
    uint8_t Unused2[23] = {};
    int8_t ArrayCode = 0;  // the receiver's own array code, 0-10
    int16_t InjectionTime = 0;  // ms
    uint8_t Unused28[2] = {};
    int16_t Mdly = 0;  // ms
    int16_t TM[20] = {};  // window times, ms
};

struct TTavik10Channel {
    uint8_t Unused0[4] = {};
    float G[6] = {};  // geometry values, by array code
    float RsCheck = 0;
    int16_t Stack = 0;
    float Sp = 0;
    float Vp = 0;
    float M = 0;
    float Mi[20] = {};
    float Dev = 0;
    float In = 0;
    float Rho = 0;
    uint8_t Unused138[12] = {};
};

struct TTavik10DumpHead {
    uint8_t Prefix[2] = {};
    char Operator[21] = {};
    char Site[41] = {};
    char Comment[41] = {};
    TTavik10ReadingHeader Reading;
};
#pragma pack(pop)

static_assert(sizeof(TTavik10ReadingHeader) == 72);
static_assert(offsetof(TTavik10ReadingHeader, ChannelCount) == 0);
static_assert(offsetof(TTavik10ReadingHeader, ArrayCode) == 25);
static_assert(offsetof(TTavik10ReadingHeader, InjectionTime) == 26);
static_assert(offsetof(TTavik10ReadingHeader, Mdly) == 30);
static_assert(offsetof(TTavik10ReadingHeader, TM) == 32);
static_assert(sizeof(TTavik10Channel) == 150);
static_assert(offsetof(TTavik10Channel, G) == 4);
static_assert(offsetof(TTavik10Channel, RsCheck) == 28);
static_assert(offsetof(TTavik10Channel, Stack) == 32);
static_assert(offsetof(TTavik10Channel, Sp) == 34);
static_assert(offsetof(TTavik10Channel, Vp) == 38);
static_assert(offsetof(TTavik10Channel, M) == 42);
static_assert(offsetof(TTavik10Channel, Mi) == 46);
static_assert(offsetof(TTavik10Channel, Dev) == 126);
static_assert(offsetof(TTavik10Channel, In) == 130);
static_assert(offsetof(TTavik10Channel, Rho) == 134);
static_assert(offsetof(TTavik10DumpHead, Operator) == 2);
static_assert(offsetof(TTavik10DumpHead, Site) == 23);
static_assert(offsetof(TTavik10DumpHead, Comment) == 64);
static_assert(offsetof(TTavik10DumpHead, Reading) == 105);
static_assert(sizeof(TTavik10DumpHead) == 177);

// The receiver with up to ten channels (device type 11). It keeps no records of
// its own: its dump is decoded once into native records, after which it is an
// ordinary native data set.
class TTavik10 : public TKytral {
public:
    static constexpr int kMaxChannels = 10;
    // Where the receiver puts an electrode at infinity: 99999.99 as a float.
    static constexpr float kRemote = 99999.99f;

    TTavik10();
    void Clear() override;

    // Decodes the dump from the stream's current position: one native record
    // per channel of each complete block, the dump's texts into the comment,
    // and the native file image rebuilt. Replaces every record. A header whose
    // channel count is not 1 to 10 gives no records and says "Bad dump header".
    void DecodeDump(MemoryStream& dump);

    // x of A, B, M, N, then y of A, B, M, N from the six geometry values, by
    // the receiver's array code; a code outside 0-10 is placed as code 10.
    static void SetElectrodePositions(float xy[8], const float g[6], int arrayCode);
    // The record's array code for the receiver's.
    static int ElectrodeArrayOf(int arrayCode);

    // The last dump's fields.
    TTavik10DumpHead FDump;

private:
    // The device type, and the header alone in the file image.
    void StartEmpty();
    void SetCommentFromDump();
    void FillRecord(TQuintMesure& record, const TTavik10Channel& channel) const;
};
