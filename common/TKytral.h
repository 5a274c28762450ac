#pragma once

#include "common/FilterLimits.h"
#include "common/GeometryOptions.h"
#include "common/MapPoint.h"
#include "common/RecordStoredBytes.h"
#include "common/RowKeep.h"
#include "common/SlotTable.h"
#include "common/TQuintMesure.h"
#include "common/TXYZPoint.h"
#include "platform/MemoryStream.h"
#include "platform/Progress.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class DuplicateChooser;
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
    // The largest data file the format holds: the header, the larger of the
    // optional blocks (the Cole-Cole table, or the recording folder with
    // 65535 names of at most 260 bytes) and 64000 records of the largest kind,
    // each with its pair of recording references. A larger file is not one.
    static constexpr qint64 kMaxWaveFileBlockSize = kWaveFolderSize + 2 + 0xFFFF * qint64(2 + 260);
    static constexpr qint64 kMaxFileBytes =
        kHeaderSize + std::max<qint64>(kColeColeBlockSize, kMaxWaveFileBlockSize) +
        qint64(kMaxRecords) * qint64(sizeof(TQuintMesure) + sizeof(TWaveFileRef));

    TKytral();
    virtual ~TKytral();
    TKytral(const TKytral&) = delete;
    TKytral& operator=(const TKytral&) = delete;

    // Returns the data set to the state of a new one, keeping its services and
    // the memory of its record block, so that one object serves many files. A
    // class that sets fields of its own in its constructor (the device type,
    // FHasIpWindows) sets them again here, after calling this.
    virtual void Clear();

    // Parses the file image in FStream.
    virtual void LoadFromStream();
    // True when the last parse of the native layout took the image whole and
    // a rebuild from its records (SaveToStream (2, false, 0, 0)) would write
    // the same bytes again, also once the keep flags are mirrored into the
    // records and the grid has checked their array codes: a canonical version
    // word and blocks, no record cut short, none past the last, no byte after
    // them, keep flags of 0 or 1, named array codes and no remote electrode
    // moved by Long Spacing. Any other parse, and emptying the records, make it
    // false. It tells nothing of changes made to the records after the parse.
    bool ParsedImageIsCanonical() const { return m_parsedImageIsCanonical; }
    // Builds the file image in FStream. Mode 2 builds it whole from slots
    // first .. last - 1 (last 0 = all), leaving out ignored records when
    // keptOnly is set. Mode 1 rewrites only the header of an image whose
    // optional blocks would stay as they are, and otherwise works as mode 2.
    virtual void SaveToStream(int mode, bool keptOnly, int first, int last);

    // Writes the whole data set to a file (atomically); nothing for an empty name.
    void SaveToFile(const QString& fileName);
    // One file per run of equally named records: prefix + name + "_" + first row + ".bin".
    void SplitByName(const QString& prefix);
    // The warning that more records came than the data set holds (the first
    // kMaxRecords were kept).
    void WarnRecordLimit() const;
    // Mirrors a row's keep flag into its record and clears its changed mark.
    void SetRowKept(int row, bool kept);

    // Rows: slot i holds row i; the first empty slot ends the data. The
    // records live in one block. A data set read from a file has a block for
    // the records of the file; any other has one for all slots from its first
    // record on. A record's address stays valid until its slot is emptied, or
    // until a data set read from a file first grows past its file's records.
    int RecordCount() const { return m_count; }
    // One past the last slot that holds a record (records after a gap count).
    int SlotCount() const { return int(m_records.size()); }
    static bool IsSlot(int row) { return row >= 0 && row < kMaxRecords; }
    TQuintMesure* Record(int row) { return HasRecord(row) ? &m_records[std::size_t(row)] : nullptr; }
    const TQuintMesure* Record(int row) const { return HasRecord(row) ? &m_records[std::size_t(row)] : nullptr; }
    // A new zeroed record in the first empty slot; null when the data set is full.
    TQuintMesure* AppendRecord();
    // A copy of record goes into the slot (null empties it).
    void PutRecord(int row, std::unique_ptr<TQuintMesure> record);
    void PutRecord(int row, const TQuintMesure& record);
    // The record of the slot, which is emptied; null for an empty slot.
    std::unique_ptr<TQuintMesure> TakeRecord(int row);
    void ClearRecords();
    // The instrument's own stored record of each row, for the families whose
    // records the measurement record cannot hold whole. The bytes move with
    // their records (ReorderRows); a record put into a slot, appended or taken
    // out leaves the slot without bytes, and a native load clears them all.
    RecordStoredBytes& StoredBytes() { return m_storedBytes; }
    const RecordStoredBytes& StoredBytes() const { return m_storedBytes; }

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
    SlotTable<TColeColeEntry, kMaxRecords> FColeCole;
    QStringList FArrayNames;
    SlotTable<bool, kMaxRecords> FChanged;

    // ---- Electrode geometry queries (TKytralGeometry.cpp) ----
    // Read-only. A row outside the table or without a record reads as 0 (no mid
    // point, factor, depth, spacing or level); the lists pass such rows over.
    // Arithmetic is single precision, as the record fields are.

    // Entries of the key tables of the list queries, indexed by key.
    static constexpr int kKeyCount = 4096;
    using TKeyArray = std::array<int, kKeyCount>;
    // Pseudo depth of a row whose geometry is not made of finite numbers.
    static constexpr float kBadDepth = -999999.0f;

    // A coordinate of a remote electrode, as the mid points tell it: from
    // 99998 in magnitude, or from 9999998 with "Long Spacing ( or UTM )".
    bool IsRemoteCoordinate(float coordinate) const;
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
    // The same with levels numbered by a unit spacing of the caller's choice.
    int ListLevels(TKeyArray& keys, const TRowKeepList& rows, bool all, bool compact, float unitSpacing) const;
    // Ascending distinct MidYKey values of the kept (or all) rows of a level
    // (-1 = any level), at most kKeyCount.
    int ListMidYPositions(TKeyArray& keys, const TRowKeepList& rows, int level, bool all) const;
    // The band of 0.05 m of mid-point y a row belongs to; listing and selecting
    // mid-Y locations must agree on it.
    static int MidYKey(float midY);

    // A sounding point: the pseudo depth of a level and its mean apparent resistivity.
    struct TSoundingPair {
        float depth = 0.0f;
        float rho = 0.0f;
    };
    // A level of a sounding: the Rho of its rows, the first row that brought
    // it in and its last row.
    struct TSoundingLevel {
        int level = 0;
        double rhoSum = 0.0;
        int rowCount = 0;
        int firstRow = -1;
        int lastRow = -1;
        float MeanRho() const { return float(rhoSum / rowCount); }
    };
    // Which kept rows a sounding takes: the row and its mid point x.
    using TSoundingWindow = std::function<bool(int row, float midX)>;
    // The kept rows the window takes, grouped by level in one pass, levels
    // ascending. Only a row without a remote electrode brings its level in;
    // every taken row of a level that is in counts in its mean.
    std::vector<TSoundingLevel> SoundingLevels(const TRowKeepList& rows, const TSoundingWindow& window) const;
    // Where the sounding of a row stands: its mid point less half its offset.
    float SoundingLocation(int row) const;
    // The sounding at a row's location: one pair per level of the kept rows
    // whose mid point lies within half their offset (+ 0.001) of it, levels
    // ascending. Only rows without a remote electrode bring a level in; every
    // row of the level counts in its mean, and the depth is that of its last
    // row. Empty for a row without a record.
    std::vector<TSoundingPair> ExtractSounding(const TRowKeepList& rows, int row) const;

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
    // Tells whether it switched "Long Spacing ( or UTM )" off, so the window
    // can uncheck its item, and how many rows it converted.
    struct SpacingTransformResult {
        bool clearedLongSpacing = false;
        int convertedRows = 0;
    };
    SpacingTransformResult TransformSpacingXyz(const TRowKeepList& rows);

    // ---- Geometry and value edits (TKytralEdits.cpp) ----
    // They act on the kept rows of the list, which they only read. Rows that
    // still hold raw spacing values (HasXyz 0) are passed over by the current
    // changes, the rounding, the Rho recomputation and the marine cable. Boxes
    // and node matches have a tolerance of 0.001 m, compared in double.

    // Electrode coordinates in the record's order xA, xB, xM, xN, yA .. yN, zA .. zN.
    using TCoordinates = std::array<float, 12>;
    // A position x, y, z.
    using TNodePosition = std::array<float, 3>;
    // The marine cable: A, B and the eleven potential electrodes.
    using TCableLayout = std::array<float, 13>;

    void SwapXY(const TRowKeepList& rows);
    void SwapAB(const TRowKeepList& rows);
    void SwapMN(const TRowKeepList& rows);
    void AddSpacing(const TCoordinates& offsets, const TRowKeepList& rows);
    void MultiplySpacing(const TCoordinates& factors, const TRowKeepList& rows);
    // Only the electrodes at or beyond from in x, y and z.
    void AddSpacingFrom(const TCoordinates& offsets, const TNodePosition& from, const TRowKeepList& rows);
    void MultiplySpacingFrom(const TCoordinates& factors, const TNodePosition& from, const TRowKeepList& rows);
    void MultiplyCurrent(float factor, const TRowKeepList& rows);
    void AddCurrent(double offset, const TRowKeepList& rows);
    // Snaps every coordinate to the nearest multiple of step (halves upward).
    // Returns false, changing nothing, for a step that is not a positive number.
    bool RoundNodeSpacing(float step, const TRowKeepList& rows);
    // A positive finite number: a step RoundNodeSpacing takes.
    static bool IsRoundingStep(float step);
    // Rho = K x Vp / In; marks the rows whose Rho changed.
    void RecomputeRho(const TRowKeepList& rows);
    // Lays the cable out from each row's A, by its channel, then RecomputeRho.
    void ExchangeMarineCable(const TCableLayout& layout, const TRowKeepList& rows);
    // Each electrode within 0.001 m of a node in plan takes the node's z (the
    // last such node in the list).
    void SetElectrodeElevations(const std::vector<TNodePosition>& nodes, const TRowKeepList& rows);
    // Rejects (and marks) the rows with an electrode inside the box.
    void RejectNodeSpacing(float x1, float y1, float z1, float x2, float y2, float z2, const TRowKeepList& rows);
    // Keeps only the rows whose mid point lies inside the box.
    void SelectWindowLocation(float x1, float y1, float z1, float x2, float y2, float z2, const TRowKeepList& rows);
    // Moves every electrode at the old position to the new one and marks its row.
    void ReplaceNodeSpacing(float xOld, float yOld, float zOld, float xNew, float yNew, float zNew,
                            const TRowKeepList& rows);
    // Applies the replacements of a node replacement file (a "#" title line
    // with "X", then label, old x, y, z, new x, y, z per line), in file order,
    // and rebuilds the file image. The file is read and checked whole first:
    // a line that cannot be used is reported and nothing is replaced. Returns
    // true when replacements were applied; a missing file, or one without
    // that title line, changes nothing and shows nothing.
    bool ReplaceNodeSpacingFromFile(const QString& fileName, const TRowKeepList& rows);
    // The same for the content of a node file read already; fileName names
    // it in messages.
    bool ReplaceNodeSpacingFromBytes(const QByteArray& content, const QString& fileName, const TRowKeepList& rows);
    // Lays each receiver channel out along its GPS track: x = x of the
    // reference row + distance from it, rounded up to 0.5 m; a row at least
    // segmentLength away becomes the reference. Rows without a position are
    // left as they are.
    void LatLongToDistance(int segmentLength, const TRowKeepList& rows);
    // Gives the kept rows another array code (Rho recomputed when code 14 is
    // involved). Refuses, with the message of the raw-spacing commands and no
    // change, when any row still holds raw spacing values; returns false then,
    // and for a code outside the array table.
    bool ChangeArray(int code, const TRowKeepList& rows);

    // ---- Merges of electrode positions (TKytralMerge.cpp) ----
    // After a merge, a row of which any electrode moved and whose consecutive
    // electrodes (A-B, B-M, M-N) then stand at one x, y is ignored; changed
    // rows are marked.
    // Merges the distinct electrode positions of the kept rows that lie within
    // distance metres in plan, pairwise to their mean, pass after pass in list
    // order until a pass changes nothing. Returns false, writing nothing, when
    // the progress asks to stop between two positions of a pass.
    bool MergeElectrodesAuto(const TRowKeepList& rows, int distance,
                             ProgressReporter& progress = NullProgress::Instance());
    // Moves every electrode at a selected position to the selection's centroid.
    void MergeElectrodes3D(const TRowKeepList& rows, const std::vector<TXYZPoint>& selection);
    // The same in plan: x and y move, heights stay.
    void MergeElectrodes2D(const TRowKeepList& rows, const std::vector<TMapPoint>& selection);

    // ---- Row selection rules and value filter (TKytralSelection.cpp) ----
    // They change keep states only through SetRowKept; the caller rebuilds its
    // keep list from the records afterwards.

    int CountKept(const TRowKeepList& rows) const;
    // Rejects the kept rows whose status is overloaded (their marks cleared).
    void RejectOverload(const TRowKeepList& rows);
    // Rejects and marks the kept rows whose status is a gap filler.
    void RejectGapFiller(const TRowKeepList& rows);
    // Keep state of every row of a 1-based receiver channel, kept or not.
    void SetChannelKept(int channel, const TRowKeepList& rows, bool kept);
    // Keep state of every row of a level (unit spacing from the kept rows).
    void SetLevelKept(int level, const TRowKeepList& rows, bool kept);
    // The same with levels numbered by a unit spacing of the caller's choice.
    void SetLevelKept(int level, const TRowKeepList& rows, bool kept, float unitSpacing);
    // Keep state of every row whose MidYKey is key.
    void SelectMidYLocation(int key, const TRowKeepList& rows, bool kept);
    // The value of a filter quantity for a row; false (value 0) when the row
    // has none: a value of 0 counts as absent.
    bool GetFilterValue(TFilterQuantity quantity, int row, float& value) const;
    // Smallest and largest present value over the records in use; both 0 when none.
    void GetFilterValueRange(TFilterQuantity quantity, float& minimum, float& maximum) const;
    // The ranges of all quantities (a constant one widened by 0.001 each way);
    // noIp tells that no record in use has a chargeability.
    void GetFilterRanges(TFilterLimits& limits, bool& noIp) const;
    // Rejects every record in use with a quantity outside its bounds (0.0005
    // tolerance). absVp compares |Vp|; noIp leaves Dev/M untested; devMTo9999
    // sets M to 9999 for a Dev/M outside its bounds instead of rejecting.
    // Throws AppError, before changing anything, when a bound it needs is missing.
    void ApplyFilter(const TFilterLimits& limits, bool absVp, bool noIp, bool devMTo9999);
    void AbsoluteRho(const TRowKeepList& rows);
    void ReverseTransmitterPolarity(const TRowKeepList& rows);
    // ---- Averaging, despiking and the automatic filter (TKytralAveraging.cpp) ----
    // Each gives the kept rows a new Rho and M taken from their neighbours: the
    // kept rows of the same level whose mid points lie inside an open square
    // window around the row's own, the row itself included. All new values are
    // computed from the values before the operation, then written back; Vp
    // keeps its proportion to Rho, and every kept row written is marked changed.
    // The level table holds -1 for each level whose rows keep their values
    // (they are still written and marked).

    // A value beyond spikeFactor times both the neighbour nearest to and the one
    // farthest from the origin (or both beyond spikeFactor times it) is replaced
    // by the straight line between them; rows with fewer than 3 neighbours stay.
    void Despike(const TKeyArray& levels, float distance, float spikeFactor, const TRowKeepList& rows);
    void SlidingAverage(const TKeyArray& levels, float distance, const TRowKeepList& rows);
    // The median of the first 4096 neighbours in row order.
    void MedianAverage(const TKeyArray& levels, float distance, const TRowKeepList& rows);
    // A median pass over every level, with windows of the row's own spacing
    // times medianSpacings, that marks nothing; then a mean pass with
    // sliceSpacings over the values it left, that marks the kept rows. A pass
    // runs only when its count is above 0.01.
    void AutomaticFilter(float medianSpacings, float sliceSpacings, const TRowKeepList& rows);
    // ---- Record report (TKytralReport.cpp) ----
    // What the report shows of a row: the window's column switches, indexed by
    // column number (non-zero = shown; numbers past the end count as hidden),
    // and the caption of a column in the header set the window uses.
    struct ReportColumns {
        std::span<const int> visible;
        std::function<QString(int column)> caption;
    };
    // Replaces out with the header text and one block per kept row, in keep-list
    // order; a kept row without a record ends the report. An array code that the
    // name list does not name is reported as code 10 and stored as 10. The bar,
    // when there is one, follows the rows.
    virtual void ReportRecords(QStringList& out, const TRowKeepList& rows, const ReportColumns& columns,
                               ProgressReporter* bar);
    // The name of an array code in the data set's list; a code the list does
    // not name reads as code 10's.
    QString ArrayName(int code) const;

    // ---- Sorting, duplicate removal, GPS-to-midpoint (TKytralSort.cpp,
    //      TKytralDuplicates.cpp, TKytralGpsMidpoint.cpp) ----
    // Sorts all records by a grid column number + 1 (1 array name .. 80 Cole-Cole
    // rms; below 1 the array name, above 80 the Cole-Cole time constant). Equal
    // keys keep their order and NaN keys go last in both directions. Records take
    // their Cole-Cole entries and file references along; changed marks stay with
    // the slots.
    void SortByColumn(int column, bool ascending);
    // Rows from .. keep-list count - 1, ascending, kept or not, whose twelve
    // coordinates each differ from those of row by less than 0.001.
    std::vector<int> FindSameGeometry(int row, const TRowKeepList& rows, int from) const;
    // Groups every repeat of a kept row's geometry right behind it and keeps only
    // the best of the group (smallest Dev, or smallest |Dev / M| with IP data;
    // a Dev of 0 never wins). Records take their marks along.
    void RemoveDuplicatesAuto(const TRowKeepList& rows);
    // The same grouping of kept repeats, the user choosing pair by pair.
    void RemoveDuplicatesManual(const TRowKeepList& rows, DuplicateChooser& chooser);
    // Gives every record the GPS position and elevation of the table entry
    // (record positions along x from firstGpsX) nearest its mid point, or
    // interpolates between the two nearest when none is within 1.1.
    void AdjustGpsToMidpoint(float firstGpsX);
    // Moves the records of slots order[0], order[1] ... to slots 0, 1 ... with
    // their Cole-Cole entries, file references and stored bytes, and their changed marks when
    // marksFollow. The file references then hold one pair per record. order must
    // be a permutation of 0 .. order.size() - 1 within the rows; otherwise
    // nothing moves and the result is false.
    bool ReorderRows(const std::vector<int>& order, bool marksFollow);
    // ---- IP decay processing and Cole-Cole fitting (TKytralColeCole.cpp) ----
    // The window chargeabilities Mi and widths TM of the records. None of these
    // sets a changed mark but ComputeDifferences.

    // Fits the Cole-Cole model to every kept row whose |M| > 0.01 and stores
    // the result in FColeCole (all zero for a row without a usable window). An
    // error of a fit is shown and stops the computation; the rows before it
    // keep their results, the rows after it are left as they were. Data that
    // refer to receiver recording files are asked about first
    // (AcceptColeColeValues); No stops before any values are stored. The rows
    // are fitted on `threads` threads (0: one per processor core), with the
    // same results for any count.
    void ComputeColeCole(const TRowKeepList& rows, int threads = 0);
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
    // ReadRecords tells whether it took the rest of the image whole into
    // records that a rebuild writes back unchanged.
    bool ReadRecords();
    void WriteImage(bool keptOnly, int first, int last);
    // The slots a save writes: first .. last - 1 (last 0 = all) up to the first
    // empty one, without the ignored records when keptOnly.
    std::vector<int> SlotsToWrite(bool keptOnly, int first, int last) const;
    // Empties the file image for a rebuild of about expectedBytes.
    void StartImage(qint64 expectedBytes);
    // Appends the Cole-Cole block to FStream with the entries of the written
    // slots, in the order written.
    void WriteColeColeBlock(const std::vector<int>& written);
    // Marks the data set as one with Cole-Cole values and reads the block at
    // the image's position as far as the image goes; the entries it does not
    // reach become zero.
    void ReadColeColeBlock();

    // The version word, device type and comment.
    void WriteHeader(MemoryStream& stream) const;

private:
    bool NeedsColeColeFit(const TRowKeepList& rows, int row) const;
    void StoreColeCole(int row, const TColeColeEntry& entry, bool fitted);
    void FitColeColeRows(const TRowKeepList& rows, int first, int threads);
    // The version word a rebuild writes for the data set.
    TDataFileVersion WrittenVersion() const;
    // Whether the image up to recordsStart holds what a rebuild writes before
    // the records: the version word it writes, the header and optional blocks
    // byte for byte, and a Cole-Cole block whose entries after the last
    // record are zero.
    bool ImageHeadIsCanonical(qint64 recordsStart) const;
    void WriteWaveFileBlock(MemoryStream& stream) const;
    bool RewriteHeaderInPlace();
    void ReadWaveFileBlock();
    void RecountFrom(int row);
    void ReportBadPoint() const;
    bool HasRecord(int row) const
    {
        return row >= 0 && std::size_t(row) < m_records.size() && m_present[std::size_t(row)] != 0;
    }
    void ReserveBlock(int records);
    // A zeroed, empty slot for each row up to row.
    void GrowTo(int row);
    // Drops the empty slots at the end.
    void TrimEmptySlots();

    std::vector<TQuintMesure> m_records;
    std::vector<uint8_t> m_present;
    int m_count = 0;
    RecordStoredBytes m_storedBytes;
    DataSetServices m_services;
    mutable GeometryOptions m_ownGeometry;
    mutable int m_badPointScopes = 0;
    mutable bool m_badPointShown = false;
    bool m_parsedImageIsCanonical = false;
};
