#pragma once

#include "tests/fuzz/DataFileFuzzTarget.h"
#include "tests/fuzz/IniFileFuzzTarget.h"
#include "tests/fuzz/InstrumentFuzzTargets.h"
#include "tests/fuzz/K3mFuzzTarget.h"
#include "tests/fuzz/ReceiverFuzzTargets.h"
#include "tests/fuzz/RtfFuzzTarget.h"
#include "tests/fuzz/StoreDownloadFuzzTarget.h"
#include "tests/fuzz/UpdateFilesFuzzTarget.h"
#include "tests/fuzz/XbtFuzzTarget.h"
#include "tests/fuzz/ZorvanDownloadFuzzTarget.h"
#include "tests/fuzz/ZorvanFuzzTargets.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Each target takes one input, returns 0, and aborts (or lets a sanitizer stop
// it) on a fault. Every one reuses its objects across inputs, as the program
// does, so that it runs thousands a second.

// Settings file text: the settings reader, the main window's settings with the
// window placement brought onto a screen, and the value-name decoding.
int FuzzSettings(const uint8_t* data, std::size_t size);
// The "Add..." merge of a data file into a current data set that the first
// byte chooses (plain, Cole-Cole, recording references; Vorlex or Zorvan).
int FuzzMerge(const uint8_t* data, std::size_t size);
// A node replacement file applied to a small survey.
int FuzzNodeFile(const uint8_t* data, std::size_t size);
// The comma-text and line splitters, on 8-bit and on decoded text.
int FuzzCommaText(const uint8_t* data, std::size_t size);
// A topography file read into the inversion file of a small survey.
int FuzzRes2dinvTopography(const uint8_t* data, std::size_t size);

using FuzzFunction = int (*)(const uint8_t* data, std::size_t size);

// The targets by the name of their corpus folder; the build makes a fuzzer
// fuzz_<name> for each corpus folder.
struct FuzzTarget {
    const char* name;
    FuzzFunction function;
};
inline constexpr FuzzTarget kFuzzTargets[] = {
    {"datafile", FuzzDataFile},
    {"settings", FuzzSettings},
    {"merge", FuzzMerge},
    {"nodefile", FuzzNodeFile},
    {"commatext", FuzzCommaText},
    {"inifile", FuzzIniFile},
    {"rtf", FuzzRtf},
    {"updatefiles", FuzzUpdateFiles},
    {"k3m", FuzzK3m},
    {"xbt", FuzzXbtTransfer},
    {"store_download", FuzzStoreDownload},
    {"zorvan_download", FuzzZorvanDownload},
    {"zorvan_dump", FuzzZorvanDump},
    {"zorvan_qnt", FuzzZorvanQnt},
    {"zorvan_records", FuzzZorvanRecords},
    {"tavik10", FuzzTavik10Dump},
    {"tiko", FuzzTikoImage},
    {"tiko1_1", FuzzTiko1_1Image},
    {"mx4", FuzzMx4Transfer},
    {"tavik6", FuzzTavik6},
    {"tavik6_20", FuzzTavik6_20},
    {"v9", FuzzKytralV9},
    {"k3r", FuzzK3r},
    {"res2dinv_topography", FuzzRes2dinvTopography},
};

// The target of a corpus folder; null for a name without one.
constexpr FuzzFunction FindFuzzTarget(std::string_view name)
{
    for (const FuzzTarget& target : kFuzzTargets) {
        if (name == target.name)
            return target.function;
    }
    return nullptr;
}
