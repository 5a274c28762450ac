#pragma once

// Stand-ins the fuzz targets share for what a user or the disk would give.

#include "download/TKytralK4SequoraII.h"
#include "platform/Interaction.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>

// Answers Yes where it may (No when agree is off), OK elsewhere, and cancels
// every dialog.
class AgreeingInteraction final : public Interaction {
public:
    bool agree = true;
    int Message(const MessageRequest& request) override
    {
        const bool yesNo = request.buttons == MessageButtons::YesNo || request.buttons == MessageButtons::YesNoCancel;
        return yesNo ? (agree ? IdYes : IdNo) : IdOk;
    }
    std::optional<QString> AskText(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<FileChoice> ChooseFiles(const FileDialog&) override { return std::nullopt; }
    std::optional<QString> ChooseFolder(const FolderDialog&) override { return std::nullopt; }
};

// Every sequence file exists and holds the input's sequence bytes, so each
// of the meter's data files is converted without touching the disk.
class InputSequence final : public SequenceFileSource {
public:
    QByteArray bytes;
    bool Exists(const QString&) const override { return true; }
    QByteArray Read(const QString&, qint64 maxSize) const override { return bytes.left(maxSize); }
};

// The meter's targets begin with two bytes that give the size of the sequence
// file, whose bytes follow; sequence takes them, and the index of what comes
// after them is returned.
inline std::size_t TakeSequence(InputSequence& sequence, const uint8_t* data, std::size_t size)
{
    const std::size_t head = std::min<std::size_t>(size, 2);
    const std::size_t sequenceSize = size < 2 ? 0 : std::min<std::size_t>(size - 2, data[0] | (data[1] << 8));
    sequence.bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data) + head, qsizetype(sequenceSize));
    return head + sequenceSize;
}
