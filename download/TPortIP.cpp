/*
 * Runs the instrument link over a TCP byte link to the wireless box. FPortNumber holds the
 * connection state: the socket listener sets it to 100 on connect and to -1 on any other event,
 * and ConnectWithin polls it. Reads wait through WaitUntil on the socket's received count, and
 * then Take reads the bytes and reports them to the pump. Writes go straight to the socket, and a
 * failed write throws PortError.
 */
#include "download/TPortIP.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kConnectedNumber = 100;

}  // namespace

TPortIP::TPortIP(LinkServices services, std::unique_ptr<TcpConnector> connector)
    : TPortVirt(services), FSocket(std::make_unique<TcpByteLink>()), m_connector(std::move(connector))
{
    // Any event other than Connected, such as a loss or an error, sets -1, which ConnectWithin
    // takes as failure.
    FSocket->SetListener([this](TcpByteLink::Event event) {
        FPortNumber = event == TcpByteLink::Event::Connected ? kConnectedNumber : -1;
    });
    FStatusText = QStringLiteral("Not connected");
}

TPortIP::~TPortIP()
{
    // The listener captures this, so it is removed before Close to keep the callback off an object
    // being destroyed.
    FSocket->SetListener(nullptr);
    FSocket->Close();
}

int TPortIP::Open(int portKind, int, const QString& address, bool, const QString&, int)
{
    // An empty address falls back to the default box address.
    const QString box = address.isEmpty() ? kSkyletDefaultAddress : address;
    FStatusText = box;
    FSocket->Close();

    MessageRequest ask;
    ask.text = QStringLiteral("Connect Skylet on KYTRAL/TAVIK \nthen press < OK > button");
    ask.caption = QStringLiteral("connect to ") + box;
    ask.icon = MessageIcon::Information;
    ask.buttons = MessageButtons::OkCancel;
    // On Cancel the port number becomes -1, and 0 reports that nothing was opened.
    if (Ui().Message(ask) != IdOk) {
        SetPortNumber(-1);
        return 0;
    }

    bool connected = false;
    try {
        // An exception while connecting counts as a failed connection.
        connected = ConnectWithin(box);
    } catch (const std::exception&) {
        connected = false;
    }
    if (connected)
        return portKind;
    // An attempt still under way must not connect the port behind the
    // caller's back after it was told the open failed.
    FSocket->Close();
    Ui().ShowMessage(QStringLiteral("Unable to connect to ") + box);
    FStatusText = QStringLiteral("Not connected");
    return 0;
}

bool TPortIP::ConnectWithin(const QString& address)
{
    // This reset means a 100 or -1 left over from an earlier link cannot decide the new attempt.
    FPortNumber = 0;
    m_connector->Connect(*FSocket, address, kSkyletTcpPort);
    const qint64 start = Clock().NowMs();
    for (;;) {
        if (FPortNumber == kConnectedNumber)
            return true;
        const qint64 elapsed = Clock().NowMs() - start;
        if (FPortNumber < 0 || elapsed > kConnectWaitMs)
            return false;
        // The wait is one slice or the time left plus 1 ms, so the last check falls just past the
        // deadline. For example, with 950 ms elapsed of 1000, it waits at most 51 ms.
        Clock().WaitForData(*FSocket, int(std::min<qint64>(kWaitSliceMs, kConnectWaitMs - elapsed + 1)));
        Pump().Pump();
    }
}

void TPortIP::Close()
{
    if (!IsOpen())
        return;
    FSocket->Close();
    FPortNumber = 0;
}

bool TPortIP::Connect(QString& name, QString& where)
{
    // The base fills in name and where; on success, where is then replaced by the socket's peer
    // address.
    if (!TPortVirt::Connect(name, where))
        return false;
    where = FSocket->PeerAddress();
    return true;
}

int TPortIP::Take(uint8_t* buf, int count)
{
    const int taken = int(FSocket->Read(buf, count));
    Pump().Received(taken);
    return taken;
}

int TPortIP::RxCount()
{
    if (!IsOpen())
        return -1;
    // The socket count is 64-bit, so it is clamped to fit an int.
    return int(std::min<qint64>(FSocket->ReceivedCount(), INT_MAX));
}

int TPortIP::GetCharTimeout(int timeoutMs)
{
    // A time-out, or a closed port, gives -1.
    if (!WaitUntil(*FSocket, timeoutMs, [this] { return FSocket->ReceivedCount() > 0; }))
        return -1;
    uint8_t b = 0;
    return Take(&b, 1) == 1 ? b : -1;
}

uint8_t TPortIP::GetChar()
{
    const int b = GetCharTimeout(kGetCharWaitMs);
    if (b < 0)
        throw PortError(PortFailure::GetIp);
    return uint8_t(b);
}

int TPortIP::ReadBlockTimeout(uint8_t* buf, int count, int timeoutMs)
{
    if (!IsOpen())
        return -1;
    if (count <= 0)
        return 0;
    // This waits until all count bytes have arrived or the time runs out; the result of the wait
    // is not needed.
    WaitUntil(*FSocket, timeoutMs, [this, count] { return FSocket->ReceivedCount() >= count; });
    // A port closed during the wait gives -1.
    if (!IsOpen())
        return -1;
    // After a time-out this takes what is there and never waits for more.
    return Take(buf, count);
}

void TPortIP::ReadBuffer(uint8_t* buf, int len)
{
    if (len <= 0)
        return;
    // Fewer than len bytes within kReadBufferWaitMs throw, so callers never see a partial buffer.
    if (ReadBlockTimeout(buf, len, kReadBufferWaitMs) < len)
        throw PortError(PortFailure::GetIp);
}

int TPortIP::ReadBytesTimeout(uint8_t* buf, int count, int timeoutMs)
{
    int read = 0;
    while (read < count) {
        if (!IsOpen())
            throw PortError(PortFailure::GetIp);
        // Each byte gets its own full time-out; the first time-out returns the count read so far.
        if (ReadBlockTimeout(buf + read, 1, timeoutMs) != 1)
            break;
        ++read;
    }
    return read;
}

int TPortIP::ReadByte()
{
    // No waiting: -1 unless a byte has already arrived.
    if (!IsOpen() || FSocket->ReceivedCount() < 1)
        return -1;
    uint8_t b = 0;
    return Take(&b, 1) == 1 ? b : -1;
}

void TPortIP::PurgeReceive()
{
    uint8_t discard[512];
    // Discards 512 bytes at a time, pumping events between chunks, until nothing is left received.
    while (IsOpen() && FSocket->ReceivedCount() >= 1) {
        Take(discard, sizeof discard);
        Pump().Pump();
    }
}

int TPortIP::PutByte(uint8_t b)
{
    if (!IsOpen())
        return -1;
    return int(FSocket->Write(&b, 1));
}

void TPortIP::PutChar(uint8_t b)
{
    if (PutByte(b) <= 0)
        throw PortError(PortFailure::PutIp);
}

void TPortIP::WriteBuffer(const uint8_t* data, int len)
{
    if (len <= 0)
        return;
    // The whole buffer must go in one write call, or the call throws.
    if (!IsOpen() || FSocket->Write(data, len) != len)
        throw PortError(PortFailure::PutIp);
}
