/*
 * Keeps the data set's records in slots: m_records holds the values, m_present marks the slots in
 * use, and m_count is the first empty slot. PutRecord and TakeRecord grow or trim both vectors
 * together, drop the slot's stored bytes and recount. Clear resets the survey tables but keeps
 * allocated memory. The services fall back to silent defaults when unset.
 */
#include "common/TKytral.h"

#include "platform/Cp1252.h"
#include "platform/DateTime.h"
#include "platform/Interaction.h"
#include "platform/LargeBlock.h"
#include "platform/Progress.h"

#include <algorithm>

TKytral::TKytral()
{
    // In a constructor this reaches only the base reset, whatever a derived class overrides.
    TKytral::Clear();
}

TKytral::~TKytral() = default;

void TKytral::Clear()
{
    ClearRecords();
    FDeviceType = DeviceType::Kytral;
    FVersion = DataFileVersion::Standard;
    // The images' memory is kept for the next file.
    FStream.SetSize(0);
    FTextStream.SetSize(0);
    std::fill(std::begin(FComment), std::end(FComment), '\0');
    SetCommentText(QStringLiteral("Transferred at ") + DateTime::ToShortText(DateTime::Now()));
    FWaveFolder.clear();
    FWaveFiles.clear();
    FWaveFileIndex.clear();
    FHasIpWindows = 1;
    FHasColeCole = 0;
    // Zeroed rather than freed: a data set that serves many files keeps its memory.
    FColeCole.fill(TColeColeEntry{});
    FChanged.fill(false);
    FArrayNames.clear();
    // Rebuilt with one name per code, 0 up to kElectrodeArrayCount - 1.
    for (int code = 0; code < kElectrodeArrayCount; ++code)
        FArrayNames.append(ElectrodeArrayName(code));
    m_badPointScopes = 0;
    m_badPointShown = false;
}

void TKytral::SetRowKept(int row, bool kept)
{
    // A row outside 0 .. kMaxRecords - 1 is ignored; an empty slot inside that range still gets
    // its mark cleared.
    if (!IsSlot(row))
        return;
    FChanged.Set(std::size_t(row), false);
    if (TQuintMesure* record = Record(row))
        record->Ignored = kept ? 0 : 1;
}

void TKytral::ReserveBlock(int records)
{
    // No-ops when the block is large enough already.
    const std::size_t capacity = m_records.capacity();
    // A negative count clamps to 0; m_present is reserved too, so it grows in step with m_records.
    m_records.reserve(std::size_t(std::max(records, 0)));
    m_present.reserve(std::size_t(std::max(records, 0)));
    // The advice is given only when the reserve actually changed the block.
    if (m_records.capacity() != capacity)
        AdviseLargeBlock(m_records.data(), m_records.capacity() * sizeof(TQuintMesure));
}

void TKytral::GrowTo(int row)
{
    // Built record by record, a data set gets the block for all slots at
    // once (reserved, not touched: unused slots cost no memory).
    if (std::size_t(row) >= m_records.capacity())
        ReserveBlock(kMaxRecords);
    // GrowTo(5) on two slots gives six, with slots 2 .. 5 zeroed and marked empty.
    if (std::size_t(row) >= m_records.size()) {
        m_records.resize(std::size_t(row) + 1);
        m_present.resize(std::size_t(row) + 1, 0);
    }
}

void TKytral::TrimEmptySlots()
{
    // Keeps SlotCount one past the last slot that holds a record.
    while (!m_present.empty() && m_present.back() == 0) {
        m_present.pop_back();
        m_records.pop_back();
    }
}

TQuintMesure* TKytral::AppendRecord()
{
    if (m_count >= kMaxRecords)
        return nullptr;
    // With slots 0, 1 and 3 filled, m_count is 2; appending there makes RecountFrom carry m_count
    // over slot 3 to 4.
    const int row = m_count;
    PutRecord(row, TQuintMesure{});
    return Record(row);
}

void TKytral::PutRecord(int row, const TQuintMesure& record)
{
    if (!IsSlot(row))
        return;
    GrowTo(row);
    m_records[std::size_t(row)] = record;
    m_present[std::size_t(row)] = 1;
    m_storedBytes.Erase(row);
    RecountFrom(row);
}

void TKytral::PutRecord(int row, std::unique_ptr<TQuintMesure> record)
{
    if (!record) {
        TakeRecord(row);
        return;
    }
    PutRecord(row, *record);
}

std::unique_ptr<TQuintMesure> TKytral::TakeRecord(int row)
{
    if (!HasRecord(row))
        return nullptr;
    // Copied out before the slot is zeroed.
    auto record = std::make_unique<TQuintMesure>(m_records[std::size_t(row)]);
    m_present[std::size_t(row)] = 0;
    m_records[std::size_t(row)] = TQuintMesure{};
    m_storedBytes.Erase(row);
    // The slot is already marked empty, so RecountFrom lowers m_count to at most row.
    TrimEmptySlots();
    RecountFrom(row);
    return record;
}

void TKytral::ClearRecords()
{
    m_records.clear();
    m_present.clear();
    m_count = 0;
    m_storedBytes.Clear();
    m_parsedImageIsCanonical = false;
}

// Keeps m_count equal to the index of the first empty slot after slot row changed.
void TKytral::RecountFrom(int row)
{
    if (!HasRecord(row)) {
        m_count = std::min(m_count, row);
        return;
    }
    if (row != m_count)
        return;
    // Reached only when the filled slot was the first empty one: the count then runs on over the
    // records that follow it.
    while (HasRecord(m_count))
        ++m_count;
}

void TKytral::SetServices(const DataSetServices& services)
{
    m_services = services;
}

Interaction& TKytral::UserInteraction() const
{
    // Without a window the data set shows nothing and reads every question as its default.
    return m_services.interaction ? *m_services.interaction : SilentInteraction::Instance();
}

ProgressReporter& TKytral::Progress() const
{
    return m_services.progress ? *m_services.progress : NullProgress::Instance();
}

GeometryOptions& TKytral::Geometry() const
{
    return m_services.geometry ? *m_services.geometry : m_ownGeometry;
}

QString TKytral::CommentText() const
{
    return Cp1252::FieldText(FComment, sizeof FComment);
}

void TKytral::SetCommentText(const QString& text)
{
    Cp1252::SetField(FComment, sizeof FComment, Cp1252::Encode(text));
}

bool TKytral::HasWaveFileReferences() const
{
    return DataFileVersion::HasWaveFileBlock(FVersion) && !FWaveFiles.isEmpty();
}

void TKytral::DropWaveFileReferences()
{
    FWaveFolder.clear();
    FWaveFiles.clear();
    FWaveFileIndex.clear();
    // Any other version word stays as it is.
    if (FVersion == DataFileVersion::WaveFiles)
        FVersion = DataFileVersion::Standard;
}

bool TKytral::AcceptColeColeValues()
{
    // Nothing needs dropping, so nothing is asked.
    if (!HasWaveFileReferences())
        return true;
    // The last argument makes No the default answer.
    const bool yes = UserInteraction().AskYesNo(
        QStringLiteral("These data refer to receiver recording files. A data file cannot hold these references "
                       "together with Cole-Cole values: the references will be removed.\nContinue ?"),
        QStringLiteral("Please confirm"), false);
    if (yes)
        DropWaveFileReferences();
    return yes;
}
