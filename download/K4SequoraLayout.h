#pragma once

#include <cstddef>
#include <cstdint>

// The multi-electrode meter's data file as it comes over the link (and in a
// ".k3m" transfer file), and the sequence file the sequence program wrote for
// the survey. Packed: the measurement entry's 18 bytes leave its successor
// unaligned, and the instrument sends the entries back to back.
#pragma pack(push, 1)

struct TK3mFileHeader {
    int16_t Sp;
    uint8_t Unused1[2];
    uint16_t MeasureCount;
    uint8_t StackMin;
    uint8_t Qmax;
    uint16_t ElectrodeCount;
    uint16_t TimingCode;
    uint16_t StackMax;
    uint8_t Unused2[2];
    uint16_t QuadCount;
    char Name[9];
    uint8_t FileNumber;
    float Area;
    float Line;
};

struct TK3mQuad {
    uint8_t A, B, M, N;
    float K;
};

struct TK3mMeasure {
    float Vp;
    float In;
    int16_t Dev;
    int16_t Window[4];
};

struct TSqxElectrode {
    uint8_t Unused[4];
    float X, Y, Z;
};

struct TSqxQuad {
    int16_t A, B, M, N;
    int16_t Unused;
    int16_t Last;
};

inline constexpr int kK3mMaxElectrodes = 255;
inline constexpr int kK3mMaxEntries = 1500;

struct TSqxFile {
    char Title[64];
    int32_t ElArray;
    int32_t ElectrodeCount;
    TSqxElectrode Electrodes[kK3mMaxElectrodes];
    int32_t QuadCount;
    TSqxQuad Quads[kK3mMaxEntries];
};

#pragma pack(pop)

static_assert(sizeof(TK3mFileHeader) == 36);
static_assert(offsetof(TK3mFileHeader, Sp) == 0);
static_assert(offsetof(TK3mFileHeader, MeasureCount) == 4);
static_assert(offsetof(TK3mFileHeader, StackMin) == 6);
static_assert(offsetof(TK3mFileHeader, Qmax) == 7);
static_assert(offsetof(TK3mFileHeader, ElectrodeCount) == 8);
static_assert(offsetof(TK3mFileHeader, TimingCode) == 10);
static_assert(offsetof(TK3mFileHeader, StackMax) == 12);
static_assert(offsetof(TK3mFileHeader, Unused2) == 14);
static_assert(offsetof(TK3mFileHeader, QuadCount) == 16);
static_assert(offsetof(TK3mFileHeader, Name) == 18);
static_assert(offsetof(TK3mFileHeader, FileNumber) == 27);
static_assert(offsetof(TK3mFileHeader, Area) == 28);
static_assert(offsetof(TK3mFileHeader, Line) == 32);

static_assert(sizeof(TK3mQuad) == 8);
static_assert(offsetof(TK3mQuad, N) == 3);
static_assert(offsetof(TK3mQuad, K) == 4);

static_assert(sizeof(TK3mMeasure) == 18);
static_assert(offsetof(TK3mMeasure, In) == 4);
static_assert(offsetof(TK3mMeasure, Dev) == 8);
static_assert(offsetof(TK3mMeasure, Window) == 10);

static_assert(sizeof(TSqxElectrode) == 16);
static_assert(offsetof(TSqxElectrode, X) == 4);
static_assert(offsetof(TSqxElectrode, Z) == 12);
static_assert(sizeof(TSqxQuad) == 12);
static_assert(offsetof(TSqxQuad, N) == 6);
static_assert(offsetof(TSqxQuad, Last) == 10);

static_assert(sizeof(TSqxFile) == 22156);
static_assert(offsetof(TSqxFile, ElArray) == 64);
static_assert(offsetof(TSqxFile, ElectrodeCount) == 68);
static_assert(offsetof(TSqxFile, Electrodes) == 72);
static_assert(offsetof(TSqxFile, QuadCount) == 4152);
static_assert(offsetof(TSqxFile, Quads) == 4156);

// Timing row of a timing code: the record's Time and the four IP window widths.
struct TK3mTiming {
    uint16_t Time;
    uint16_t Width[4];
};
inline constexpr int kK3mTimingCodes = 4;
inline constexpr TK3mTiming kK3mTimingTable[kK3mTimingCodes] = {
    {2000, {120, 220, 420, 820}},
    {1000, {120, 220, 420, 0}},
    {500, {80, 180, 0, 0}},
    {250, {0, 0, 0, 0}},
};
