/*
 * Turns an instrument's memory dump into measurement records. DecodeDump reads a fixed header
 * holding texts and reading settings, then blocks of per-channel data, one record per channel.
 * Each record takes its timing from the header and its electrode coordinates from the channel
 * geometry, placed according to the header's array code. FDump keeps the last header and feeds
 * both the comment and every record. The constructor and Clear leave a stream holding only a
 * header.
 */
#include "download/TTavik10.h"

#include "platform/Cp1252.h"
#include "platform/Interaction.h"
#include "platform/MemoryStream.h"

#include <array>
#include <cstring>

TTavik10::TTavik10()
{
    StartEmpty();
}

void TTavik10::Clear()
{
    TKytral::Clear();
    FDump = TTavik10DumpHead();
    StartEmpty();
}

void TTavik10::StartEmpty()
{
    FDeviceType = DeviceType::Tavik10;
    FStream.Rewind();
    WriteHeader(FStream);
}

int TTavik10::ElectrodeArrayOf(int arrayCode)
{
    // Any code outside 0..HoleSurface becomes Mixed, so a record never carries an undefined array.
    return arrayCode >= 0 && arrayCode <= ElectrodeArray::HoleSurface ? arrayCode : ElectrodeArray::Mixed;
}

// Fills xy with the x of A, B, M, N followed by their y; A and B share one y, and M and N share
// another. s flips the spread when g[1] lies before g[0]. For example, case 0 with g = 10, 5, 2
// gives s = -1 and x = 12, 10, 5, 3.
void TTavik10::SetElectrodePositions(float xy[8], const float g[6], int arrayCode)
{
    const float R = kRemote;
    const float s = g[1] - g[0] >= 0.0f ? 1.0f : -1.0f;
    float* x = xy;
    float* y = xy + 4;
    auto set = [&](float xA, float xB, float xM, float xN, float yAB, float yMN) {
        x[0] = xA;
        x[1] = xB;
        x[2] = xM;
        x[3] = xN;
        y[0] = y[1] = yAB;
        y[2] = y[3] = yMN;
    };
    switch (arrayCode) {
    case 0:
        set(g[0] - s * g[2], g[0], g[1], g[1] + s * g[2], g[3], g[3]);
        break;
    case 1:
        set(g[0], R, g[1], g[1] + s * g[2], g[3], g[3]);
        break;
    // When M would land on A, it is moved g[2] further along.
    case 2:
        set(g[0], R, g[0] == g[1] ? g[1] + g[2] : g[1], R, g[3], g[3]);
        break;
    case 3:
        set(g[5] - g[3], g[5] + g[4], g[0], g[0] + g[2], 0.0f, g[1]);
        break;
    case 4:
        set(-g[0], g[0], -g[1], g[1], g[2], g[2]);
        break;
    case 5:
        set(g[0] - g[1], g[0] + g[1], g[0] - g[2], g[0] + g[2], g[3], g[3]);
        break;
    case 6:
        set(-3.0f * g[0] / 2.0f, 3.0f * g[0] / 2.0f, -g[0] / 2.0f, g[0] / 2.0f, g[1], g[1]);
        break;
    case 7:
        set(g[0] - 3.0f * g[1] / 2.0f, g[0] + 3.0f * g[1] / 2.0f, g[0] - g[1] / 2.0f, g[0] + g[1] / 2.0f, g[2],
            g[2]);
        break;
    case 8:
        set(R, 0.0f, g[1] + g[0], g[1], 0.0f, g[2]);
        break;
    case 9:
        set(g[0], g[1], g[3], g[3] + g[2], 0.0f, 0.0f);
        break;
    default:  // 10, and the codes the receiver does not define
        set(R, g[1], g[3], g[3] + g[2], 0.0f, 0.0f);
        break;
    }
}

void TTavik10::SetCommentFromDump()
{
    const QByteArray comment = "Site: " + Cp1252::FieldBytes(FDump.Site, sizeof FDump.Site) + ".\r\nOperator: " +
                               Cp1252::FieldBytes(FDump.Operator, sizeof FDump.Operator) + "\r\nComments " +
                               Cp1252::FieldBytes(FDump.Comment, sizeof FDump.Comment) + "\r\n";
    Cp1252::SetField(FComment, sizeof FComment, comment);
}

void TTavik10::FillRecord(TQuintMesure& r, const TTavik10Channel& channel) const
{
    const TTavik10ReadingHeader& header = FDump.Reading;
    r.ElArray = TElectrodeArray(ElectrodeArrayOf(header.ArrayCode));
    r.Kind = 1;
    r.Time = float(header.InjectionTime);
    r.Mdly = float(header.Mdly);
    r.Sp = channel.Sp;
    r.Vp = channel.Vp;
    r.M = channel.M;
    r.Dev = channel.Dev;
    r.In = channel.In;
    r.Rho = channel.Rho;
    r.HasXyz = 1;
    float xy[8];
    float geometry[6];
    for (int i = 0; i < 6; ++i)
        geometry[i] = channel.G[i];
    SetElectrodePositions(xy, geometry, header.ArrayCode);
    r.xA = xy[0];
    r.xB = xy[1];
    r.xM = xy[2];
    r.xN = xy[3];
    r.yA = xy[4];
    r.yB = xy[5];
    r.yM = xy[6];
    r.yN = xy[7];
    r.zA = r.zB = r.zM = r.zN = 0.0f;
    // Twenty windows: the times come from the shared header and the values from the channel.
    for (int w = 0; w < 20; ++w) {
        r.TM[w] = float(header.TM[w]);
        r.Mi[w] = channel.Mi[w];
    }
    std::memcpy(r.Name, "           ", sizeof r.Name);  // eleven blanks and the NUL
    r.Latitude = 0.0f;
    r.Longitude = 0.0f;
    r.Stack = float(channel.Stack);
    r.RsCheck = channel.RsCheck;
}

void TTavik10::DecodeDump(MemoryStream& dump)
{
    // Starts with no records and a default header, so anything a short dump leaves unread keeps
    // its default.
    ClearRecords();
    FHasColeCole = 0;
    FDump = TTavik10DumpHead();
    // A dump cut inside its texts or header keeps what came.
    const bool wholeHeader = dump.Read(&FDump, sizeof FDump) == qint64(sizeof FDump);
    SetCommentFromDump();

    // The channel count is checked only when the whole header came, since it sizes every block and
    // must fit kMaxChannels entries.
    const int channels = FDump.Reading.ChannelCount;
    if (wholeHeader && (channels < 1 || channels > kMaxChannels))
        UserInteraction().Error(QStringLiteral("Bad dump header"), ProgramTitle());
    else if (wholeHeader) {
        std::array<TTavik10Channel, kMaxChannels> block;
        // Each block holds one TTavik10Channel per channel. For example, 4 channels read 4 *
        // sizeof(TTavik10Channel) bytes at a time, and a trailing partial block is dropped.
        const qint64 blockSize = qint64(channels) * qint64(sizeof(TTavik10Channel));
        bool full = false;
        while (!full && dump.Read(block.data(), blockSize) == blockSize) {
            for (int k = 0; k < channels; ++k) {
                TQuintMesure* record = AppendRecord();
                // A null record means no more fit: decoding stops and a single warning follows.
                if (!record) {
                    full = true;
                    break;
                }
                FillRecord(*record, block[std::size_t(k)]);
            }
        }
        if (full)
            WarnRecordLimit();
    }
    // Runs in every case, after a bad header or a cut dump as well.
    SaveToStream(2, false, 0, 0);
}
