#include "common/TKytral.h"

#include "platform/Cp1252.h"
#include "platform/DateTime.h"
#include "platform/Interaction.h"
#include "platform/Progress.h"

#include <algorithm>

TKytral::TKytral()
{
    for (int code = 0; code < kElectrodeArrayCount; ++code)
        FArrayNames.append(ElectrodeArrayName(code));
    SetCommentText(QStringLiteral("Transferred at ") + DateTime::ToShortText(DateTime::Now()));
}

TKytral::~TKytral() = default;

void TKytral::SetRowKept(int row, bool kept)
{
    if (!IsSlot(row))
        return;
    FChanged[std::size_t(row)] = false;
    if (TQuintMesure* record = Record(row))
        record->Ignored = kept ? 0 : 1;
}

TQuintMesure* TKytral::AppendRecord()
{
    if (m_count >= kMaxRecords)
        return nullptr;
    const int row = m_count;
    PutRecord(row, std::make_unique<TQuintMesure>());
    return Record(row);
}

void TKytral::PutRecord(int row, std::unique_ptr<TQuintMesure> record)
{
    if (!IsSlot(row))
        return;
    FMesures[std::size_t(row)] = std::move(record);
    if (FMesures[std::size_t(row)])
        m_usedSlots = std::max(m_usedSlots, row + 1);
    m_storedBytes.Erase(row);
    RecountFrom(row);
}

std::unique_ptr<TQuintMesure> TKytral::TakeRecord(int row)
{
    if (!IsSlot(row))
        return nullptr;
    std::unique_ptr<TQuintMesure> record = std::move(FMesures[std::size_t(row)]);
    m_storedBytes.Erase(row);
    RecountFrom(row);
    return record;
}

void TKytral::ClearRecords()
{
    // The slots from m_usedSlots on were never filled since the last clear.
    for (int row = 0; row < m_usedSlots; ++row)
        FMesures[std::size_t(row)].reset();
    m_usedSlots = 0;
    m_count = 0;
    m_storedBytes.Clear();
}

// Keeps m_count equal to the index of the first empty slot after slot row changed.
void TKytral::RecountFrom(int row)
{
    if (!FMesures[std::size_t(row)]) {
        m_count = std::min(m_count, row);
        return;
    }
    if (row != m_count)
        return;
    while (m_count < kMaxRecords && FMesures[std::size_t(m_count)])
        ++m_count;
}

void TKytral::SetServices(const DataSetServices& services)
{
    m_services = services;
}

Interaction& TKytral::UserInteraction() const
{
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
    if (FVersion == DataFileVersion::WaveFiles)
        FVersion = DataFileVersion::Standard;
}

bool TKytral::AcceptColeColeValues()
{
    if (!HasWaveFileReferences())
        return true;
    const bool yes = UserInteraction().AskYesNo(
        QStringLiteral("These data refer to receiver recording files. A data file cannot hold these references "
                       "together with Cole-Cole values: the references will be removed.\nContinue ?"),
        QStringLiteral("Please confirm"), false);
    if (yes)
        DropWaveFileReferences();
    return yes;
}
