#pragma once

#include "common/TQuintMesure.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

// The current-generation instrument's stored record. All values little-endian;
// every field lies at its natural alignment, so the plain structs have exactly
// the instrument's layout (checked below).

// Bytes 0-83, the same in every version.
struct TZorvanRecordHead {
    char Name[12];
    uint32_t Status;
    uint8_t Unused16[4];
    int32_t ArrayCode;
    uint16_t Time;  // units of 10 ms
    uint8_t Unused26[2];
    uint16_t Mdly;            // units of 10
    uint16_t WindowTimes[20];  // units of 10 ms
    uint8_t Unused70[2];
    float Latitude;
    float Longitude;
    uint8_t Unused80[4];
};

// Version 1: x and y of A, B, M, N; no transmitter values.
struct TZorvanRecordV1 {
    TZorvanRecordHead Head;
    float Xy[4][2];
    uint8_t Unused116[8];
    float Rho;
    float Dev;
    float Stack;
    float RsCheck;
    float Sp;
    float Vp;
    float In;
    float M;
    float Mi[20];
};

// Versions 2 and 3: x, y and z of A, B, M, N and the transmitter values.
struct TZorvanRecordV23 {
    TZorvanRecordHead Head;
    float Xyz[4][3];
    uint8_t Unused132[12];
    float Rho;
    float Dev;
    float Stack;
    float RsCheck;
    float Vab;
    float TxBat;
    float RxBat;
    float Temperature;
    float Sp;
    float Vp;
    float In;
    float M;
    float Mi[20];
};

static_assert(std::is_trivially_copyable_v<TZorvanRecordV1> && std::is_trivially_copyable_v<TZorvanRecordV23>);
static_assert(sizeof(TZorvanRecordHead) == 84);
static_assert(sizeof(TZorvanRecordV1) == 236);
static_assert(sizeof(TZorvanRecordV23) == 272);
static_assert(offsetof(TZorvanRecordHead, Name) == 0);
static_assert(offsetof(TZorvanRecordHead, Status) == 12);
static_assert(offsetof(TZorvanRecordHead, Unused16) == 16);
static_assert(offsetof(TZorvanRecordHead, ArrayCode) == 20);
static_assert(offsetof(TZorvanRecordHead, Time) == 24);
static_assert(offsetof(TZorvanRecordHead, Unused26) == 26);
static_assert(offsetof(TZorvanRecordHead, Mdly) == 28);
static_assert(offsetof(TZorvanRecordHead, WindowTimes) == 30);
static_assert(offsetof(TZorvanRecordHead, Unused70) == 70);
static_assert(offsetof(TZorvanRecordHead, Latitude) == 72);
static_assert(offsetof(TZorvanRecordHead, Longitude) == 76);
static_assert(offsetof(TZorvanRecordHead, Unused80) == 80);
static_assert(offsetof(TZorvanRecordV1, Head) == 0);
static_assert(offsetof(TZorvanRecordV1, Xy) == 84);
static_assert(offsetof(TZorvanRecordV1, Unused116) == 116);
static_assert(offsetof(TZorvanRecordV1, Rho) == 124);
static_assert(offsetof(TZorvanRecordV1, Dev) == 128);
static_assert(offsetof(TZorvanRecordV1, Stack) == 132);
static_assert(offsetof(TZorvanRecordV1, RsCheck) == 136);
static_assert(offsetof(TZorvanRecordV1, Sp) == 140);
static_assert(offsetof(TZorvanRecordV1, Vp) == 144);
static_assert(offsetof(TZorvanRecordV1, In) == 148);
static_assert(offsetof(TZorvanRecordV1, M) == 152);
static_assert(offsetof(TZorvanRecordV1, Mi) == 156);
static_assert(offsetof(TZorvanRecordV23, Head) == 0);
static_assert(offsetof(TZorvanRecordV23, Xyz) == 84);
static_assert(offsetof(TZorvanRecordV23, Unused132) == 132);
static_assert(offsetof(TZorvanRecordV23, Rho) == 144);
static_assert(offsetof(TZorvanRecordV23, Dev) == 148);
static_assert(offsetof(TZorvanRecordV23, Stack) == 152);
static_assert(offsetof(TZorvanRecordV23, RsCheck) == 156);
static_assert(offsetof(TZorvanRecordV23, Vab) == 160);
static_assert(offsetof(TZorvanRecordV23, TxBat) == 164);
static_assert(offsetof(TZorvanRecordV23, RxBat) == 168);
static_assert(offsetof(TZorvanRecordV23, Temperature) == 172);
static_assert(offsetof(TZorvanRecordV23, Sp) == 176);
static_assert(offsetof(TZorvanRecordV23, Vp) == 180);
static_assert(offsetof(TZorvanRecordV23, In) == 184);
static_assert(offsetof(TZorvanRecordV23, M) == 188);
static_assert(offsetof(TZorvanRecordV23, Mi) == 192);

inline constexpr std::size_t kZorvanNameSize = sizeof(TZorvanRecordHead::Name);
inline constexpr std::size_t kZorvanValuesV1 = sizeof(TZorvanRecordV1) - kZorvanNameSize;    // 224
inline constexpr std::size_t kZorvanValuesV23 = sizeof(TZorvanRecordV23) - kZorvanNameSize;  // 260

// The record layout of an instrument version: 1 the short one, 2 and 3 the long one.
enum class ZorvanLayout { V1, V23 };
constexpr std::size_t ZorvanRecordSize(ZorvanLayout layout)
{
    return layout == ZorvanLayout::V1 ? sizeof(TZorvanRecordV1) : sizeof(TZorvanRecordV23);
}

// ElArray of an instrument array code; a code the instrument's table does not
// hold is "Mixed / non conventional".
int ZorvanElArray(int32_t instrumentCode);

// An unused store: the name is eleven bytes 0xFF and a zero byte.
bool IsEmptyZorvanSlot(const char (&name)[kZorvanNameSize]);

// The check word of a record: the sum of its value bytes (those after the name).
uint32_t ZorvanCheckWord(const unsigned char* values, std::size_t count);

// Fills a new (zeroed) record from an instrument record. Kind 3 takes its date
// from dateWord, seconds since 1990-01-01 00:00.
void ConvertZorvanRecord(const TZorvanRecordV1& raw, int kind, uint32_t dateWord, TQuintMesure& record);
void ConvertZorvanRecord(const TZorvanRecordV23& raw, int kind, uint32_t dateWord, TQuintMesure& record);
