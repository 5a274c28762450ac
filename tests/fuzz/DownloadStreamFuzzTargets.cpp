// The host's side of three exchanges, every instrument byte from the input:
// the multi-electrode meter's paced serial transfer, the receive commands of
// the small instruments (block framing, then their decoders) and the
// identification handshake as the USB port runs it.
#include "tests/fuzz/FuzzTargets.h"

#include "download/DownloadCommands.h"
#include "download/TKytralK4SequoraII.h"
#include "download/TTavik10.h"
#include "tests/fuzz/FuzzDoubles.h"
#include "tests/fuzz/ScriptedBytesPort.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

// As the meter's raw dump target: two bytes give the size of the sequence
// file that every data file names, those bytes follow, and the rest is what
// the meter sends.
int FuzzK4SequoraDownload(const uint8_t* data, std::size_t size)
{
    static InstantClock clock;
    static ScriptedBytesPort port(clock);
    static AgreeingInteraction ui;
    static InputSequence sequence;
    static TKytralK4SequoraII meter;
    meter.Clear();
    meter.SetServices({&ui, nullptr, nullptr});
    meter.SetSequenceSource(sequence);
    const std::size_t start = TakeSequence(sequence, data, size);
    port.Load(data + start, size - start);
    meter.Download(port, QStringLiteral("/fuzz"));
    if (meter.RecordCount() > TKytral::kMaxRecords)
        std::abort();
    return 0;
}

// The first byte chooses the command; the rest is what the instrument sends.
int FuzzReceiveCommand(const uint8_t* data, std::size_t size)
{
    static InstantClock clock;
    static ScriptedBytesPort port(clock);
    static NullProgress bar;
    if (size < 1)
        return 0;
    const std::vector<TReceiveCommand>& commands = ReceiveCommands();
    const std::size_t chosen = data[0] % commands.size();
    const TReceiveCommand& command = commands[chosen];
    // One data set of each command's family serves every input, cleared as
    // a new one would be.
    static std::vector<std::unique_ptr<TKytral>> made(commands.size());
    if (!made[chosen])
        made[chosen] = command.make();
    TKytral* received = made[chosen].get();
    received->Clear();
    port.Load(data + 1, size - 1);
    try {
        if (command.framing == TReceiveCommand::Framing::A)
            port.ReceiveXbtA(nullptr, 0, &bar);
        else
            port.ReceiveXbtB(nullptr, &bar);
    } catch (const AppError&) {
        // The blocks that came whole are taken all the same.
    }
    if (port.FReceiveStream.Size() > qint64(size))
        std::abort();
    // What the command then does with them.
    port.FReceiveStream.Seek(0);
    if (command.decodesDump)
        static_cast<TTavik10*>(received)->DecodeDump(port.FReceiveStream);
    else
        received->FStream.Write(port.FReceiveStream.Data(), port.FReceiveStream.Size());
    received->FStream.Rewind();
    received->LoadFromStream();
    received->SaveToStream(2, false, 0, 0);
    return 0;
}

int FuzzUsbHandshake(const uint8_t* data, std::size_t size)
{
    static InstantClock clock;
    static ScriptedBytesPort port(clock);
    port.secondRatePolls = true;
    port.Load(data, size);
    QString name;
    QString where;
    if (port.Connect(name, where) && (name.size() > 40 || where.size() > 40))
        std::abort();
    return 0;
}
