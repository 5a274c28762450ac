/*
 * Builds a sim by family name, holding a small memory of test readings, together with the serial
 * rate to pace it at. Streaming families get a sender sim over a transfer or dump, store families
 * get a StoreSim, and the multi-electrode meter gets two data files. The sequence files for that
 * meter are also written to disk, where the program looks for them.
 */
#include "tests/support/sims/TrialFamilies.h"

#include "download/SmallMeterFamily.h"
#include "download/TKytralV9.h"
#include "download/TMx4.h"
#include "download/TTavik10.h"
#include "download/TTavik6.h"
#include "tests/download/InstrumentImages.h"
#include "tests/download/ReceiverStores.h"
#include "tests/download/ZorvanDownloadRig.h"
#include "tests/support/SequoraEncoder.h"
#include "tests/support/sims/QuintSim.h"
#include "tests/support/sims/SequoraSims.h"
#include "tests/support/sims/StoreSims.h"
#include "tests/support/sims/XbtSims.h"

#include <QDir>
#include <QFile>

namespace {

QByteArray Mx4Transfer(int samples)
{
    TMx4TransferHeader header;
    header.Date = (30u << 25) | (8u << 21) | (20u << 16) | (13u << 11) | (45u << 5);
    header.ChannelCount = 2;
    std::memcpy(header.Name, "Trial line", 10);
    header.Scale1 = 0.5f;
    header.Scale2 = 2.0f;
    QByteArray transfer = MeterHead(DeviceType::Mx4) + BytesOf(header);
    // Each sample is its index as a float, followed by one int16 per channel: sample 2 gives 2.0,
    // 120, 121.
    for (int k = 0; k < samples; ++k) {
        transfer += BytesOf(float(k));
        for (int c = 0; c < header.ChannelCount; ++c)
            transfer += BytesOf(int16_t(100 + 10 * k + c));
    }
    return transfer;
}

// One reading of four channels per block, dipoles stepping along the line.
QByteArray Tavik10Dump(int blocks)
{
    constexpr int kChannels = 4;
    TTavik10DumpHead head;
    head.Prefix[0] = 0xAA;
    head.Prefix[1] = 0x55;
    std::memcpy(head.Operator, "Trial", 5);
    std::memcpy(head.Site, "Yard", 4);
    head.Reading.ChannelCount = kChannels;
    QByteArray dump = BytesOf(head);
    for (int block = 0; block < blocks; ++block) {
        for (int c = 0; c < kChannels; ++c) {
            TTavik10Channel channel;
            channel.G[0] = 10.0f;
            channel.G[1] = 20.0f + float(c);
            channel.G[2] = 5.0f * float(block + 1);
            // Stack numbers the readings 1, 2, 3 and on across blocks: block 1, channel 2 gives 7.
            channel.Stack = int16_t(block * kChannels + c + 1);
            channel.Vp = 1.5f + 0.1f * float(c);
            channel.In = 100.0f;
            channel.Rho = 50.0f + float(block);
            dump += BytesOf(channel);
        }
    }
    return dump;
}

TrialFamily Stores(int frameSize, QList<QByteArray> stores, int baud)
{
    // Memory is two stores larger than the filled ones, so two empty all-zero stores are served
    // before the sim goes silent.
    const int memory = int(stores.size()) + 2;
    return {std::make_unique<StoreSim>(frameSize, std::move(stores), memory), baud};
}

TrialFamily Sequora(int records, const QString& folder)
{
    namespace enc = SequoraEncoder;
    SequoraDataFile first = enc::SampleFile(records);
    // The second file carries three records more than the first and has file number 2.
    SequoraDataFile second = enc::SampleFile(records + 3);
    first.name = "LineA";
    second.name = "LineB";
    second.fileNumber = 2;
    // Sequence files are written only when a folder is given; a file that fails to open is skipped
    // without any error.
    if (!folder.isEmpty()) {
        QDir(folder).mkpath(QStringLiteral("Kytral"));
        for (const SequoraDataFile& f : {first, second}) {
            QFile out(QDir(folder).filePath(QStringLiteral("Kytral/") + QString::fromLatin1(enc::SqxName(f))));
            if (out.open(QIODevice::WriteOnly))
                out.write(enc::Sqx(enc::SequenceFor(f)));
        }
    }
    // The stream holds both files and is paced at 9600 baud, both on the line and inside the sim.
    return {std::make_unique<SequoraSenderSim>(enc::K3m({first, second}), 9600), 9600};
}

}  // namespace

const char* TrialFamilyNames()
{
    // Must list the same names that MakeTrialFamily accepts.
    return "poll, tiko, pentar, mx4, tavik10, tavik6, tavik6-20, v9, quint, sequora";
}

TrialFamily MakeTrialFamily(const std::string& family, int records, const QString& sequenceFolder,
                            bool behindWirelessBox)
{
    // Baud 0 leaves the poll and quint sims unpaced.
    if (family == "poll")
        return {std::make_unique<PollEchoSim>(), 0};
    if (family == "tiko")
        return {std::make_unique<XbtSenderSim>(MeterTransfer<TTikoStoredRecord>(DeviceType::Tiko, records), true),
                2400};
    if (family == "pentar")
        return {std::make_unique<XbtSenderSim>(MeterTransfer<TTiko1_1StoredRecord>(DeviceType::Tiko1_1, records),
                                               false),
                2400};
    if (family == "mx4")
        return {std::make_unique<XbtSenderSim>(Mx4Transfer(records), false), 2400};
    if (family == "tavik10")
        return {std::make_unique<XbtSenderSim>(Tavik10Dump(records), false), 19200};
    if (family == "tavik6")
        return Stores(TTavik6::kFrameSize, NumberedStoreFrames<TTavik6Record>(records), 9600);
    if (family == "tavik6-20")
        return Stores(TTavik6_20::kFrameSize, NumberedStoreFrames<TTavik6_20Record>(records), 9600);
    if (family == "v9")
        return Stores(TKytralV9::kFrameSize, NumberedStoreFrames<TKytralV9Record>(records), 9600);
    if (family == "quint") {
        QuintSim::Options options;
        options.stores = QuintStores(records, 3);
        // behindWirelessBox affects only this family.
        options.linkMode = behindWirelessBox;
        return {std::make_unique<QuintSim>(options), 0};
    }
    if (family == "sequora")
        return Sequora(records, sequenceFolder);
    // An unknown name gives an empty family, with a null sim and baud 0.
    return {};
}
