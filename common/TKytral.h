#pragma once

#include "common/GeometryOptions.h"
#include "common/RowKeep.h"
#include "common/TQuintMesure.h"
#include "common/TXYZPoint.h"
#include "platform/MemoryStream.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class Interaction;
class ProgressReporter;

// Device type code of a data set and of its file header.
using TDeviceType = uint8_t;
namespace DeviceType {
inline constexpr TDeviceType Kytral = 0;
inline constexpr TDeviceType V9 = 1;
inline constexpr TDeviceType Tiko = 2;
inline constexpr TDeviceType Sequora = 3;
inline constexpr TDeviceType Lintor = 4;
inline constexpr TDeviceType K4SequoraII = 5;
inline constexpr TDeviceType Tavik6 = 6;
inline constexpr TDeviceType Tiko1_1 = 7;
inline constexpr TDeviceType Zorvan = 8;
inline constexpr TDeviceType Vorlex = 9;  // the program's native records
inline constexpr TDeviceType Tavik6_20 = 10;
inline constexpr TDeviceType Tavik10 = 11;
inline constexpr TDeviceType Mx4 = 12;
}  // namespace DeviceType

// Version word of the data file.
using TDataFileVersion = uint32_t;
namespace DataFileVersion {
inline constexpr TDataFileVersion Standard = 0x80000002;
inline constexpr TDataFileVersion ColeColeLegacy = 0x80000003;  // read, never written
inline constexpr TDataFileVersion WaveFiles = 0x80000004;
inline constexpr TDataFileVersion ColeColeBit = 0x01000000;

inline bool HasColeColeBlock(TDataFileVersion v) { return v == ColeColeLegacy || (v & ColeColeBit) != 0; }
inline bool HasWaveFileBlock(TDataFileVersion v) { return v == WaveFiles; }
}  // namespace DataFileVersion

// What a data set needs of the window that owns it. Null members fall back to
// silent defaults, so a data set also works on its own (in tests, in tools).
struct DataSetServices {
    Interaction* interaction = nullptr;
    ProgressReporter* progress = nullptr;
    GeometryOptions* geometry = nullptr;
};

// The measurement data set: up to 64000 records with the tables that belong to
// the whole survey, and the base class of every instrument family.
class TKytral {
public:
    static constexpr int kMaxRecords = 64000;
    static constexpr int kCommentSize = 1024;
    static constexpr int kHeaderSize = 4 + 1 + kCommentSize;
    static constexpr int kColeColeBlockSize = kMaxRecords * int(sizeof(TColeColeEntry));
    static constexpr int kWaveFolderSize = 260;

    TKytral();
    virtual ~TKytral();
    TKytral(const TKytral&) = delete;
    TKytral& operator=(const TKytral&) = delete;

    // Parses the file image in FStream.
    virtual void LoadFromStream();
    // Builds the file image in FStream. Mode 2 builds it whole from slots
    // first .. last - 1 (last 0 = all), leaving out ignored records when
    // keptOnly is set. Mode 1 rewrites only the header of an image whose
    // optional blocks would stay as they are, and otherwise works as mode 2.
    virtual void SaveToStream(int mode, bool keptOnly, int first, int last);

    // Writes the whole data set to a file (atomically); nothing for an empty name.
    void SaveToFile(const QString& fileName);
    // One file per run of equally named records: prefix + name + "_" + first row + ".bin".
    void SplitByName(const QString& prefix);
    // Mirrors a row's keep flag into its record and clears its changed mark.
    void SetRowKept(int row, bool kept);

    // Rows: slot i holds row i; the first empty slot ends the data.
    int RecordCount() const { return m_count; }
    static bool IsSlot(int row) { return row >= 0 && row < kMaxRecords; }
    TQuintMesure* Record(int row) { return IsSlot(row) ? FMesures[std::size_t(row)].get() : nullptr; }
    const TQuintMesure* Record(int row) const { return IsSlot(row) ? FMesures[std::size_t(row)].get() : nullptr; }
    // A new zeroed record in the first empty slot; null when the data set is full.
    TQuintMesure* AppendRecord();
    void PutRecord(int row, std::unique_ptr<TQuintMesure> record);
    std::unique_ptr<TQuintMesure> TakeRecord(int row);
    void ClearRecords();

    void SetServices(const DataSetServices& services);
    Interaction& UserInteraction() const;
    ProgressReporter& Progress() const;
    GeometryOptions& Geometry() const;

    QString CommentText() const;
    void SetCommentText(const QString& text);

    // The file holds either Cole-Cole values or receiver-file references. Before
    // an operation gives Cole-Cole values to a data set that carries references,
    // this asks the user; on Yes the references are dropped and it returns true,
    // on No nothing changes and it returns false.
    bool AcceptColeColeValues();
    bool HasWaveFileReferences() const;
    void DropWaveFileReferences();

    TDeviceType FDeviceType = DeviceType::Kytral;
    TDataFileVersion FVersion = DataFileVersion::Standard;
    MemoryStream FStream;      // file image
    MemoryStream FTextStream;  // text output of the writers and the report
    char FComment[kCommentSize] = {};
    QByteArray FWaveFolder;
    QList<QByteArray> FWaveFiles;
    std::vector<TWaveFileRef> FWaveFileIndex;
    int FHasIpWindows = 1;
    int FHasColeCole = 0;
    std::array<TColeColeEntry, kMaxRecords> FColeCole{};
    QStringList FArrayNames;
    std::array<bool, kMaxRecords> FChanged{};

    // ---- Electrode geometry queries (TKytralGeometry.cpp) ----
    // Read-only. A row outside the table or without a record reads as 0 (no mid
    // point, factor, depth, spacing or level); the lists pass such rows over.
    // Arithmetic is single precision, as the record fields are.

    // Entries of the key tables of the list queries, indexed by key.
    static constexpr int kKeyCount = 4096;
    using TKeyArray = std::array<int, kKeyCount>;
    // Pseudo depth of a row whose geometry is not made of finite numbers.
    static constexpr float kBadDepth = -999999.0f;

    float GetMidPointX(int row) const;
    float GetMidPointY(int row) const;
    float GetMidPointZ(int row) const;
    double GetGeometricFactor(int row) const;
    // kBadDepth, with the message "Report point error Bad data", when a distance
    // or the depth is not a finite number (see BadPointScope).
    float GetPseudoDepth(int row) const;
    // Distance between the centre of the outer and of the inner pair along x.
    float MidpointOffset(int row) const;
    float GetRowSpacing(int row) const;
    // Smallest electrode spacing of the kept (or all) records; 1e8 when none.
    float GetMinSpacing(const TRowKeepList& rows, bool all) const;
    // Level number 2 .. 4095 (1 when unitSpacing is not above 0.0001).
    int GetLevel(int row, float unitSpacing) const;
    // Distinct A/B, M/N positions of the records not ignored, sorted by x.
    std::vector<TXYZPoint> GetCurrentElectrodes() const;
    std::vector<TXYZPoint> GetPotentialElectrodes() const;
    // Distinct positions of all four electrodes of the kept rows, sorted by x.
    std::vector<TXYZPoint> GetElectrodes(const TRowKeepList& rows) const;
    // Distinct mid points of the kept rows, in the order first met.
    std::vector<TXYZPoint> GetMidPoints(const TRowKeepList& rows) const;
    // GetElectrodes as x, y, z triples: three floats per point.
    std::vector<float> GetElectrodePositions(const TRowKeepList& rows) const;
    // Channel keys (channel + 1) x 20 of the kept (or all) rows, ascending at
    // the front; returns their number.
    int ListChannels(TKeyArray& keys, const TRowKeepList& rows, bool all) const;
    // Levels of the kept (or all) rows, marked at their own index (keys[level]
    // = level, others -1), or moved ascending to the front when compact.
    int ListLevels(TKeyArray& keys, const TRowKeepList& rows, bool all, bool compact) const;
    // Ascending distinct MidYKey values of the kept (or all) rows of a level
    // (-1 = any level), at most kKeyCount.
    int ListMidYPositions(TKeyArray& keys, const TRowKeepList& rows, int level, bool all) const;
    // The band of 0.05 m of mid-point y a row belongs to; listing and selecting
    // mid-Y locations must agree on it.
    static int MidYKey(float midY);

    // Open one for a command that queries the pseudo depth of many rows: the
    // bad-data message is then shown once, at the first bad row, instead of
    // once per row. Scopes nest; the outermost one counts.
    class BadPointScope {
    public:
        explicit BadPointScope(const TKytral& data);
        ~BadPointScope();
        BadPointScope(const BadPointScope&) = delete;
        BadPointScope& operator=(const BadPointScope&) = delete;

    private:
        const TKytral& m_data;
    };

    // ---- XYZ spacing transform (TKytralSpacingTransform.cpp) ----
    // Turns the kept rows that still hold raw spacing values into electrode
    // positions along a line and makes the data set native (device type 9).
    // Returns true when it switched "Long Spacing ( or UTM )" off, so the window
    // can uncheck its item.
    bool TransformSpacingXyz(const TRowKeepList& rows);

    // ---- IP decay processing and Cole-Cole fitting (TKytralColeCole.cpp) ----
    // The window chargeabilities Mi and widths TM of the records. None of these
    // sets a changed mark but ComputeDifferences.

    // Fits the Cole-Cole model to every kept row whose |M| > 0.01 and stores
    // the result in FColeCole (all zero for a row without a usable window). An
    // error of a fit is shown and stops the computation; the rows fitted before
    // keep their results. Data that refer to receiver recording files are asked
    // about first (AcceptColeColeValues); No stops before anything is stored.
    void ComputeColeCole(const TRowKeepList& rows);
    // After a Yes to its warning, removes the instrument's filter response from
    // the windows of the kept rows with M > 0.01 and Mdly < 120, and recomputes
    // their M (an M set aside as 9999 stays so).
    void CompensateIpFilter(const TRowKeepList& rows);
    // M = the TM-weighted mean of the window chargeabilities; 0 without widths.
    void RecomputeMFromWindows(int row);
    // Time-lapse difference of two surveys, the second appended from row
    // secondSurveyStart: each kept row of the first survey with a kept row of
    // the same geometry in the second becomes the difference to it (Rho in
    // percent) and stays kept; every other row is rejected.
    void ComputeDifferences(const TRowKeepList& rows, int secondSurveyStart);

protected:
    // Parsing and building of the native layout, shared by the family classes.
    void ReadRecords();
    void WriteImage(bool keptOnly, int first, int last);

private:
    std::vector<int> SlotsToWrite(bool keptOnly, int first, int last) const;
    void WriteHeader(MemoryStream& stream) const;
    void WriteWaveFileBlock(MemoryStream& stream) const;
    bool RewriteHeaderInPlace();
    void ReadWaveFileBlock();
    void RecountFrom(int row);
    void ReportBadPoint() const;

    std::array<std::unique_ptr<TQuintMesure>, kMaxRecords> FMesures;
    int m_count = 0;
    DataSetServices m_services;
    mutable GeometryOptions m_ownGeometry;
    mutable int m_badPointScopes = 0;
    mutable bool m_badPointShown = false;
};
