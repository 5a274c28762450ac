#pragma once

// The receivers' and V9 meters' own records: the frame an instrument sends for
// one store and the stored record that the frame conversion makes of it, which
// the family data sets keep in their file images. Little-endian, packed.

#include <QByteArray>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// Ten-window receiver frame (95 bytes).
struct TTavik6Frame {
    int16_t StoreFlag;  // non-zero: the store holds a measurement (work flag of the conversion)
    float Vp;           // mV
    float In;           // mA
    int16_t Raw[10];    // window chargeabilities x 100
    int16_t Sp;         // mV
    int16_t E;          // deviation x 10 (time domain), QA x 100 (frequency domain)
    int16_t F;          // x 100
    int16_t QF;         // x 100
    int16_t P;          // x 100
    int16_t QP;         // x 100
    int16_t Cycles;
    int16_t Rs;          // Rs-Check x 100, kOhm
    float G[4];          // spacing values, named by the geometry labels
    int16_t Time;        // ms
    int16_t VD;          // voltage delay
    int16_t MD;          // chargeability delay, ms
    int16_t Width[10];   // window widths, ms
    uint32_t Date;       // packed date
    int8_t WindowMode;
    int8_t Array;        // electrode-array code 0-9
    int8_t Domain;       // 0 time domain, 1 and 2 frequency
};

struct TTavik6Record {
    TTavik6Frame Frame;
    float M;      // mV/V
    float Mi[10];  // mV/V
    float Rho;     // Ohm.m
    int16_t Ignored;
};

// Twenty-window receiver frame (127 bytes): no F, QF, P, QP.
struct TTavik6_20Frame {
    int16_t StoreFlag;
    float Vp;
    float In;
    int16_t Raw[20];
    int16_t Sp;
    int16_t E;
    int16_t Cycles;
    int16_t Rs;
    float G[4];
    int16_t Time;
    int16_t VD;
    int16_t MD;
    int16_t Width[20];
    uint32_t Date;
    int8_t WindowMode;
    int8_t Array;
    int8_t Domain;
};

struct TTavik6_20Record {
    TTavik6_20Frame Frame;
    float M;
    float Mi[20];
    float Rho;
    int16_t Ignored;
};

// V9 meter frame (58 bytes).
struct TKytralV9Frame {
    int16_t StoreFlag;
    int16_t Ignored;  // unused in the frame; 0 kept, 1 not kept in the stored record
    float Vp;
    float In;
    int16_t Raw[4];  // window chargeabilities x 10
    int16_t Sp;
    int16_t Q;  // deviation
    int16_t Unused1;
    float G[4];
    int16_t Time;
    int16_t Unused2;
    int16_t MD;  // chargeability delay, ms
    int16_t Width[4];
    int8_t Domain;  // index of the V9 domain texts
    int8_t Array;
};

struct TKytralV9Record {
    TKytralV9Frame Frame;
    float M;
    float Mi[4];
    float Rho;
};

#pragma pack(pop)

static_assert(sizeof(TTavik6Frame) == 95);
static_assert(offsetof(TTavik6Frame, Vp) == 2 && offsetof(TTavik6Frame, In) == 6 && offsetof(TTavik6Frame, Raw) == 10);
static_assert(offsetof(TTavik6Frame, Sp) == 30 && offsetof(TTavik6Frame, E) == 32 && offsetof(TTavik6Frame, F) == 34);
static_assert(offsetof(TTavik6Frame, QF) == 36 && offsetof(TTavik6Frame, P) == 38 && offsetof(TTavik6Frame, QP) == 40);
static_assert(offsetof(TTavik6Frame, Cycles) == 42 && offsetof(TTavik6Frame, Rs) == 44 && offsetof(TTavik6Frame, G) == 46);
static_assert(offsetof(TTavik6Frame, Time) == 62 && offsetof(TTavik6Frame, VD) == 64 && offsetof(TTavik6Frame, MD) == 66);
static_assert(offsetof(TTavik6Frame, Width) == 68 && offsetof(TTavik6Frame, Date) == 88);
static_assert(offsetof(TTavik6Frame, WindowMode) == 92 && offsetof(TTavik6Frame, Array) == 93 &&
              offsetof(TTavik6Frame, Domain) == 94);
static_assert(sizeof(TTavik6Record) == 145);
static_assert(offsetof(TTavik6Record, M) == 95 && offsetof(TTavik6Record, Mi) == 99 &&
              offsetof(TTavik6Record, Rho) == 139 && offsetof(TTavik6Record, Ignored) == 143);

static_assert(sizeof(TTavik6_20Frame) == 127);
static_assert(offsetof(TTavik6_20Frame, Vp) == 2 && offsetof(TTavik6_20Frame, In) == 6 &&
              offsetof(TTavik6_20Frame, Raw) == 10);
static_assert(offsetof(TTavik6_20Frame, Sp) == 50 && offsetof(TTavik6_20Frame, E) == 52 &&
              offsetof(TTavik6_20Frame, Cycles) == 54 && offsetof(TTavik6_20Frame, Rs) == 56);
static_assert(offsetof(TTavik6_20Frame, G) == 58 && offsetof(TTavik6_20Frame, Time) == 74 &&
              offsetof(TTavik6_20Frame, VD) == 76 && offsetof(TTavik6_20Frame, MD) == 78);
static_assert(offsetof(TTavik6_20Frame, Width) == 80 && offsetof(TTavik6_20Frame, Date) == 120);
static_assert(offsetof(TTavik6_20Frame, WindowMode) == 124 && offsetof(TTavik6_20Frame, Array) == 125 &&
              offsetof(TTavik6_20Frame, Domain) == 126);
static_assert(sizeof(TTavik6_20Record) == 217);
static_assert(offsetof(TTavik6_20Record, M) == 127 && offsetof(TTavik6_20Record, Mi) == 131 &&
              offsetof(TTavik6_20Record, Rho) == 211 && offsetof(TTavik6_20Record, Ignored) == 215);

static_assert(sizeof(TKytralV9Frame) == 58);
static_assert(offsetof(TKytralV9Frame, Ignored) == 2 && offsetof(TKytralV9Frame, Vp) == 4 &&
              offsetof(TKytralV9Frame, In) == 8 && offsetof(TKytralV9Frame, Raw) == 12);
static_assert(offsetof(TKytralV9Frame, Sp) == 20 && offsetof(TKytralV9Frame, Q) == 22 &&
              offsetof(TKytralV9Frame, Unused1) == 24 && offsetof(TKytralV9Frame, G) == 26);
static_assert(offsetof(TKytralV9Frame, Time) == 42 && offsetof(TKytralV9Frame, Unused2) == 44 &&
              offsetof(TKytralV9Frame, MD) == 46 && offsetof(TKytralV9Frame, Width) == 48);
static_assert(offsetof(TKytralV9Frame, Domain) == 56 && offsetof(TKytralV9Frame, Array) == 57);
static_assert(sizeof(TKytralV9Record) == 82);
static_assert(offsetof(TKytralV9Record, M) == 58 && offsetof(TKytralV9Record, Mi) == 62 &&
              offsetof(TKytralV9Record, Rho) == 78);

// The receiver frame conversion: the window chargeabilities from the raw
// values, their width-weighted mean M, |Vp| and, when the current is usable
// and the array code is 0-9, the apparent resistivity (the store flag is then
// cleared). record holds the frame at its start; the rest is filled.
void ConvertFrame(TTavik6Record& record);
void ConvertFrame(TTavik6_20Record& record);
void ConvertFrame(TKytralV9Record& record);

// The geometric factor of a receiver's array code from its four spacing values;
// false for a code without one (outside 0-9).
bool ReceiverGeometricFactor(int arrayCode, const float (&g)[4], double& factor);

// The store filter of the download dialogs: the store holds a measurement and
// the bit of its array code (0-9) is set in the mask.
bool AcceptFrame(int16_t storeFlag, int8_t arrayCode, int arrayMask);

// The report's names of a receiver's four spacing values for an array code;
// "?" for a code outside 0-9.
// These texts refer to the program's constant strings rather than copy them:
// a report asks for them at every store.
QByteArray GeometryLabel(int arrayCode, int index);
// The texts of the domain and window-mode bytes; empty for a byte without one.
QByteArray Tavik6DomainText(int domain);
QByteArray WindowModeText(int mode);
QByteArray KytralV9DomainText(int domain);

// A measured value for a 16-bit field of a stored record: truncated toward
// zero, held within the field's range (0 for a value that is no number).
int16_t TruncateToInt16(float value);
// A 16-bit field that holds value x scale: the stored field as it stands when
// it still reads as value (scaling back and forth in single precision would
// change it, 7 becoming 6 for a scale of 10), the truncated product otherwise.
int16_t ScaledInt16(int16_t stored, float value, float scale);

struct TQuintMesure;

// The four spacing values of a store as the record's coordinates (Pole Pole:
// xA G0, xB G0 + G3, xM G3, xN G2, yA G1; other codes xA .. xN G0 .. G3), and
// back (xB of Pole Pole is not written back).
void SpacingToCoordinates(int arrayCode, const float (&g)[4], TQuintMesure& record);
void CoordinatesToSpacing(const TQuintMesure& record, float (&g)[4]);
