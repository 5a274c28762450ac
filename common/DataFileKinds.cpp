/*
 * Maps file names and binary-file headers to the code that opens them. The name helpers split off
 * the file part and its extension, and FileKindOf turns the extension into a kind. TRawFileReaders
 * holds a reader per raw kind. DeviceTypeOfFile reads the device byte of a binary file, and
 * TDataSetClasses turns that type into a data-set object, falling back to the base TKytral for
 * families with native records. Both registries are function-local statics reached through
 * RawFileReaders and DataSetClasses.
 */
#include "common/DataFileKinds.h"

#include "common/TKytralLintor.h"
#include "common/TKytralSequora.h"
#include "common/TKytralVorlex.h"

#include <algorithm>
#include <array>

namespace {

// Device types 1 to 11 are the only ones any class opens; 0 and 12 and above open nothing.
constexpr int kFirstDeviceType = 1;
constexpr int kLastDeviceType = 11;

bool OpensAsDataSet(int deviceType)
{
    return deviceType >= kFirstDeviceType && deviceType <= kLastDeviceType;
}

}  // namespace

QString UpperExtension(const QString& fileName)
{
    // Only the file part counts: a folder such as "run.bin/" names no kind.
    const qsizetype slash = std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    // lastIndexOf gives -1 when absent, so "a.bin" (slash -1, dot 1) gives ".BIN". "run.bin/x"
    // (slash 7, dot 3) gives empty.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash)
        return {};
    return fileName.mid(dot).toUpper();
}

qsizetype FilePartStart(const QString& fileName)
{
    // With no '/', '\' or ':' the maximum is -1, so the file part starts at 0.
    return std::max({fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')),
                     fileName.lastIndexOf(QLatin1Char(':'))}) +
           1;
}

QString WithoutExtension(const QString& fileName)
{
    const qsizetype start = FilePartStart(fileName);
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // The dot must lie after the file part's first character: "/d/.x" (start 3, dot 3) stays
    // whole.
    return dot > start ? fileName.left(dot) : fileName;
}

TFileKind FileKindOf(const QString& fileName)
{
    static const std::array<std::pair<const char*, TFileKind>, 5> kinds{{
        {"K3M", TFileKind::K3M},
        {"K3R", TFileKind::K3R},
        {"QNT", TFileKind::QNT},
        {"VMN", TFileKind::VMN},
        {"BIN", TFileKind::BIN},
    }};
    const QString extension = UpperExtension(fileName);
    for (const auto& [code, kind] : kinds) {
        // The match is a substring test, so ".K3MX" also gives K3M, and the order of the table
        // decides between codes.
        if (extension.contains(QLatin1String(code)))
            return kind;
    }
    return TFileKind::None;
}

void TRawFileReaders::Register(TFileKind kind, TRawFileReader reader)
{
    // BIN and None have no raw reader, so registering one is ignored.
    if (kind == TFileKind::None || kind == TFileKind::BIN)
        return;
    m_readers[kind] = std::move(reader);
}

const TRawFileReader* TRawFileReaders::Find(TFileKind kind) const
{
    const auto found = m_readers.find(kind);
    // An entry whose create or read is empty counts as missing.
    return found == m_readers.end() || !found->second.create || !found->second.read ? nullptr : &found->second;
}

TRawFileReaders& RawFileReaders()
{
    static TRawFileReaders readers;
    return readers;
}

int DeviceTypeOfFile(const QByteArray& file)
{
    // The cast to uint8_t keeps bytes above 127 from turning negative, so the result is 0 to 255.
    if (file.size() < TKytral::kHeaderSize)
        return -1;
    return uint8_t(file[4]);
}

QString DeviceCaption(int deviceType)
{
    static const std::array<const char*, kLastDeviceType + 1> captions{
        "",
        "KYTRAL V9.xx",
        "KYTRAL Tiko switch",
        "KYTRAL multi electodes",
        "KYTRAL Lintor",
        "KYTRAL multi electodes",
        "Tavik 6",
        "KYTRAL Tiko",
        "KYTRAL Quint/ TAVIK Quint",
        "Vorlex",
        "Tavik 6 - 20",
        "Tavik 10",
    };
    // Only types 1 to 11 index the twelve-entry table.
    return OpensAsDataSet(deviceType) ? QString::fromLatin1(captions[std::size_t(deviceType)]) : QString();
}

bool HasOwnRecordLayout(int deviceType)
{
    switch (deviceType) {
    case DeviceType::V9:
    case DeviceType::Tiko:
    case DeviceType::Tavik6:
    case DeviceType::Tiko1_1:
    case DeviceType::Tavik6_20:
        return true;
    default:
        return false;
    }
}

TDataSetClasses::TDataSetClasses()
{
    // These entries can be replaced by later Register calls.
    Register(DeviceType::Sequora, [] { return std::make_unique<TKytralSequora>(); });
    Register(DeviceType::Lintor, [] { return std::make_unique<TKytralLintor>(); });
    Register(DeviceType::Vorlex, [] { return std::make_unique<TKytralVorlex>(); });
    // The ten-channel receiver's files hold native records.
    Register(DeviceType::Tavik10, [] { return std::make_unique<TKytralVorlex>(); });
}

void TDataSetClasses::Register(int deviceType, TFactory factory)
{
    if (OpensAsDataSet(deviceType))
        m_factories[deviceType] = std::move(factory);
}

bool TDataSetClasses::CanOpen(int deviceType) const
{
    if (!OpensAsDataSet(deviceType))
        return false;
    const auto found = m_factories.find(deviceType);
    // An empty factory counts as unregistered. A native-layout type opens without one, while an
    // own-layout type needs it.
    return (found != m_factories.end() && found->second) || !HasOwnRecordLayout(deviceType);
}

std::unique_ptr<TKytral> TDataSetClasses::Create(int deviceType) const
{
    if (!CanOpen(deviceType))
        return nullptr;
    const auto found = m_factories.find(deviceType);
    if (found != m_factories.end() && found->second)
        return found->second();
    // Without a factory, the base data set carries the device type, so the file's type is kept.
    auto data = std::make_unique<TKytral>();
    data->FDeviceType = TDeviceType(deviceType);
    return data;
}

TDataSetClasses& DataSetClasses()
{
    static TDataSetClasses classes;
    return classes;
}
