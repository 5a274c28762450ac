#pragma once

#include "tests/fuzz/ConverterFuzzTargets.h"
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
// A receiver current file (".iab") and the pulse search of each duration.
int FuzzIab(const uint8_t* data, std::size_t size);
// A GPS file of the kind the first byte chooses: the point reader and the
// point picker's list.
int FuzzGpsFile(const uint8_t* data, std::size_t size);
// "Filter.ini" read and its values applied to a small survey by the stages of
// the automatic filter.
int FuzzFilterIni(const uint8_t* data, std::size_t size);
// A marine cable's setup file applied as "Exchange marine cable" applies it.
int FuzzMarineCable(const uint8_t* data, std::size_t size);
// The phone book's file loaded, and the dial number of each entry.
int FuzzPhoneBook(const uint8_t* data, std::size_t size);
// A text file as the report window's "File..." decodes it, and writes it back.
int FuzzReportText(const uint8_t* data, std::size_t size);
// A data file of a family with a class of its own (chosen by the first byte),
// the XYZ spacing transform after it, and the time-lapse difference.
int FuzzDeviceFile(const uint8_t* data, std::size_t size);
// The multi-electrode meter's paced serial transfer.
int FuzzK4SequoraDownload(const uint8_t* data, std::size_t size);
// A receive command (chosen by the first byte): block framing, then decoder.
int FuzzReceiveCommand(const uint8_t* data, std::size_t size);
// The identification handshake with the USB port's second-rate polls.
int FuzzUsbHandshake(const uint8_t* data, std::size_t size);
// A topography file read into the inversion file of a small survey.
int FuzzRes2dinvTopography(const uint8_t* data, std::size_t size);
// A topography list read into the 3-D inversion file of a small grid survey.
int FuzzRes3dinvTopography(const uint8_t* data, std::size_t size);
// A document of the sequence program imported into a data set.
int FuzzSequoraDoc(const uint8_t* data, std::size_t size);
// A batch file run on a 12-row survey, its outputs kept in memory.
int FuzzBatchFile(const uint8_t* data, std::size_t size);
// A topography text file loaded into the editor's grid of a few nodes.
int FuzzTopography(const uint8_t* data, std::size_t size);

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
    {"iab", FuzzIab},
    {"gpsfile", FuzzGpsFile},
    {"topography", FuzzTopography},
    {"ledgrin_csv", FuzzLedgrinCsv},
    {"ledgrin_keyed", FuzzLedgrinKeyed},
    {"mapprofile", FuzzMapProfile},
    {"filter_ini", FuzzFilterIni},
    {"marine_cable", FuzzMarineCable},
    {"phone_book", FuzzPhoneBook},
    {"report_text", FuzzReportText},
    {"device_file", FuzzDeviceFile},
    {"k4sequora_download", FuzzK4SequoraDownload},
    {"receive_command", FuzzReceiveCommand},
    {"usb_handshake", FuzzUsbHandshake},
    {"res2dinv_topography", FuzzRes2dinvTopography},
    {"res3dinv_topography", FuzzRes3dinvTopography},
    {"sequora_doc", FuzzSequoraDoc},
    {"batchfile", FuzzBatchFile},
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
