/*
 * Merges a second binary data file into a loaded data set. MergeDataFile checks that the device
 * types are compatible and reads the second file through the class created for its type. It
 * settles the clash between Cole-Cole values and receiver-file references, then brings the keep
 * flags into the records. It builds the merged references, names and folder, and appends records,
 * stored bytes and Cole-Cole entries. Finally it rewrites data's file image. The helpers in the
 * unnamed namespace serve the reference step: MergeNames yields the index map that Translate
 * applies, and ReferenceAt pads past the end of a reference list.
 */
#include "mainwindow/DataFileMerge.h"

#include "common/DataFileKinds.h"
#include "common/TKytral.h"
#include "mainwindow/FilePaths.h"
#include "platform/Cp1252.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

bool IsWaveLayout(const TKytral& data)
{
    return data.FVersion == DataFileVersion::WaveFiles;
}

// Writes into the records only the flags that differ, so the changed marks of
// rows whose flag stands stay.
void BringKeepFlagsIntoRecords(TKytral& data, const TRowKeepList& rows)
{
    // Only rows that both the list and the records reach are visited, so a list shorter or longer
    // than the record count touches no missing row.
    const int count = int(std::min<std::size_t>(rows.size(), std::size_t(data.RecordCount())));
    for (int row = 0; row < count; ++row) {
        const bool kept = rows[std::size_t(row)].Kept;
        if ((data.Record(row)->Ignored == 0) != kept)
            data.SetRowKept(row, kept);
    }
}

QString CommonFolderOfPair(const QString& first, const QString& second)
{
    // Both folders are split at backslashes.
    return CommonFolder({first, second}, QLatin1Char('\\'));
}

TWaveFileRef ReferenceAt(const std::vector<TWaveFileRef>& references, int row)
{
    // A row past the end of the reference list gets a default-built reference instead of reading
    // out of range.
    return std::size_t(row) < references.size() ? references[std::size_t(row)] : TWaveFileRef{};
}

// A reference of the second file through the map from its name indexes to the
// merged ones; an index the map does not hold becomes -1.
int16_t Translate(int16_t index, const std::vector<int16_t>& map)
{
    // With map {0, 2}, index 1 becomes 2, while index 5 or any negative index becomes -1.
    return index >= 0 && std::size_t(index) < map.size() ? map[std::size_t(index)] : int16_t(-1);
}

// The merged names: the current ones, then each name of the second file not
// yet among them. Returns the map from the second file's indexes.
std::vector<int16_t> MergeNames(QList<QByteArray>& names, const QList<QByteArray>& secondNames)
{
    std::vector<int16_t> map;
    map.reserve(std::size_t(secondNames.size()));
    for (const QByteArray& name : secondNames) {
        // A duplicate name reuses its slot: names [a, b] and second names [b, c] give names [a, b,
        // c] and map [1, 2].
        qsizetype index = names.indexOf(name);
        if (index < 0) {
            names.append(name);
            index = names.size() - 1;
        }
        // A name whose merged index exceeds the int16 range is still appended, but references to
        // it translate to -1.
        map.push_back(index <= std::numeric_limits<int16_t>::max() ? int16_t(index) : int16_t(-1));
    }
    return map;
}

}  // namespace

bool CompatibleDeviceTypes(int first, int second)
{
    if (first == second)
        return true;
    // minmax orders the pair, so either argument order gives the same answer.
    const auto [low, high] = std::minmax(first, second);
    return low == DeviceType::Zorvan && high == DeviceType::Vorlex;
}

TMergeOutcome MergeDataFile(TKytral& data, const TRowKeepList& rows, const QByteArray& secondFile)
{
    const int secondType = DeviceTypeOfFile(secondFile);
    // A negative type from DeviceTypeOfFile is treated as incompatible before anything is loaded.
    if (secondType < 0 || !CompatibleDeviceTypes(data.FDeviceType, secondType))
        return TMergeOutcome::Incompatible;

    // The second file is read by its own class, so that a family's stored
    // records become measurement records (and bring their stored bytes).
    std::unique_ptr<TKytral> secondData = DataSetClasses().Create(secondType);
    // If no class is created for the type, a plain TKytral reads the file.
    if (!secondData)
        secondData = std::make_unique<TKytral>();
    TKytral& second = *secondData;
    // The second data set uses data's interaction, progress and geometry services, so its
    // questions and progress go to the same places.
    second.SetServices({&data.UserInteraction(), &data.Progress(), &data.Geometry()});
    second.FStream.Assign(secondFile);
    second.LoadFromStream();

    const bool coleCole = data.FHasColeCole != 0 || second.FHasColeCole != 0;
    if (coleCole && (IsWaveLayout(data) || IsWaveLayout(second))) {
        // The question goes to data when it holds references, otherwise to the second file.
        TKytral& holder = data.HasWaveFileReferences() ? data : second;
        if (!holder.AcceptColeColeValues())
            return TMergeOutcome::Declined;
        data.DropWaveFileReferences();
        second.DropWaveFileReferences();
    }
    // The layouts are read only after any references were dropped, so the branches below see the
    // state the drop left.
    const bool currentWave = IsWaveLayout(data);
    const bool secondWave = IsWaveLayout(second);

    // The flags go in before counting and saving, so the rewritten image carries them.
    BringKeepFlagsIntoRecords(data, rows);

    const int currentCount = data.RecordCount();
    const int secondCount = second.RecordCount();
    // The total is capped: with 900 current records, 300 second records and a capacity of 1000,
    // total is 1000 and 100 records are appended.
    const int total = std::min(currentCount + secondCount, TKytral::kMaxRecords);
    const int appended = total - currentCount;

    if (currentWave || secondWave) {
        std::vector<TWaveFileRef> references;
        references.reserve(std::size_t(total));
        for (int row = 0; row < currentCount; ++row)
            references.push_back(currentWave ? ReferenceAt(data.FWaveFileIndex, row) : TWaveFileRef{});
        std::vector<int16_t> map;
        // Both sides use the receiver-file layout: the names are merged and the folder becomes the
        // common folder of the two.
        if (secondWave && currentWave) {
            map = MergeNames(data.FWaveFiles, second.FWaveFiles);
            data.FWaveFolder = Cp1252::Encode(
                CommonFolderOfPair(Cp1252::Decode(second.FWaveFolder), Cp1252::Decode(data.FWaveFolder)));
        } else if (secondWave) {
            // Only the second file has the layout: its names are taken over unchanged, so the map
            // is the identity up to the int16 limit.
            for (qsizetype k = 0; k < second.FWaveFiles.size() && k <= std::numeric_limits<int16_t>::max(); ++k)
                map.push_back(int16_t(k));
            data.FWaveFiles = second.FWaveFiles;
            data.FWaveFolder = second.FWaveFolder;
        }
        // Appended rows carry translated references when the second file has the layout, otherwise
        // empty references.
        for (int row = 0; row < appended; ++row) {
            const TWaveFileRef own = ReferenceAt(second.FWaveFileIndex, row);
            references.push_back(secondWave ? TWaveFileRef{Translate(own.First, map), Translate(own.Second, map)}
                                            : TWaveFileRef{});
        }
        data.FWaveFileIndex = std::move(references);
        // Whenever either side has the layout, the result takes the wave version and the second
        // file's device type and comment.
        data.FVersion = DataFileVersion::WaveFiles;
        data.FDeviceType = second.FDeviceType;
        std::copy(std::begin(second.FComment), std::end(second.FComment), std::begin(data.FComment));
    }

    if (coleCole) {
        // A data set that had no Cole-Cole values starts from default entries.
        if (data.FHasColeCole == 0)
            data.FColeCole.fill(TColeColeEntry{});
        data.FColeCole.ResetFrom(std::size_t(currentCount));
        // When the second file has no Cole-Cole values, the appended rows keep the entries as they
        // are after the reset.
        if (second.FHasColeCole != 0) {
            for (int row = 0; row < appended; ++row)
                data.FColeCole.Set(std::size_t(currentCount + row), std::as_const(second.FColeCole)[std::size_t(row)]);
        }
        data.FHasColeCole = 1;
    }

    for (int row = 0; row < appended; ++row) {
        data.PutRecord(currentCount + row, *second.Record(row));
        // Each appended row brings its record, its stored bytes and a cleared changed mark.
        data.StoredBytes().CopyRow(currentCount + row, second.StoredBytes(), row);
        data.FChanged.Set(std::size_t(currentCount + row), false);
    }
    // The warning compares the uncapped sum, so it fires exactly when records were cut off.
    if (currentCount + secondCount > TKytral::kMaxRecords)
        data.WarnRecordLimit();
    data.SaveToStream(2, false, 0, 0);
    return TMergeOutcome::Merged;
}
