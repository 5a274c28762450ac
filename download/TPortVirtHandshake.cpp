// The instrument handshake, prompt and line reader, one algorithm for every
// port.
#include "download/TPortVirt.h"

namespace {

constexpr uint8_t kPoll = 0x40;
constexpr uint8_t kEscape = 27;
constexpr uint8_t kReject = 0xFF;
constexpr int kSyncPollLimit = 80;
constexpr int kSyncFailuresAllowed = 78;
constexpr int kCommandAttempts = 6;
constexpr int kPromptWaitMs = 300000;
constexpr int kSecondPollRate = 115200;
constexpr int kIdentLineLength = 40;
constexpr int kIdentLineWaitMs = 15000;

}  // namespace

bool TPortVirt::GetString(QString& line, int maxLen, int timeoutMs)
{
    // Reads one byte at a time, each waited for timeoutMs, and drops CR and LF. A line ends at LF
    // or after maxLen bytes, the dropped ones included. On a time-out the result is false and line
    // stays empty.
    if (!IsOpen())
        throw PortError(PortFailure::GetString);
    line.clear();
    QString read;
    for (;;) {
        uint8_t b = 0;
        if (ReadBlockTimeout(&b, 1, timeoutMs) != 1)
            return false;
        --maxLen;
        if (b != '\n' && b != '\r')
            read.append(QChar(b));
        if (b == '\n' || maxLen <= 0)
            break;
    }
    line = read;
    return true;
}

bool TPortVirt::WaitPrompt()
{
    return Wait(QStringLiteral(":>"));
}

// Pumps and retries PutByte until it succeeds; only a closed port stops the loop, by raising.
void TPortVirt::SendCommandByte(uint8_t b)
{
    for (;;) {
        if (!IsOpen())
            throw PortError(PortFailure::SetCmd);
        Pump().Pump();
        if (PutByte(b) != -1)
            return;
    }
}

bool TPortVirt::SetCmd(uint8_t cmd, int timeoutMs)
{
    if (!IsOpen())
        throw PortError(PortFailure::SetCmd);
    PurgeReceive();
    int fails = 0;
    // Polls until the poll byte is echoed within timeoutMs, giving up after 82 misses. A sync
    // reached after 78 or more misses still returns false.
    for (;;) {
        PutChar(kPoll);
        if (GetCharTimeout(timeoutMs) == kPoll)
            break;
        if (fails++ > kSyncPollLimit)
            break;
    }
    PurgeTransmit();
    if (fails >= kSyncFailuresAllowed)
        return false;

    int reply = -1;
    // Sends the command, then its complement 10 ms later. A reply of 0xFF or a time-out repeats
    // the pair, up to six sends in all, and success needs the reply to equal cmd.
    for (int attempt = 1;; ++attempt) {
        PurgeReceive();
        SendCommandByte(cmd);
        Clock().Sleep(10);
        SendCommandByte(uint8_t(cmd ^ 0xFF));
        reply = GetCharTimeout(timeoutMs);
        Pump().Pump();
        const bool askedAgain = reply == kReject || reply == -1;
        if (!askedAgain || attempt >= kCommandAttempts)
            break;
    }
    if (reply < 0 || uint8_t(reply) != cmd)
        return false;
    Clock().Sleep(20);
    return true;
}

bool TPortVirt::PromptSetCmd(uint8_t cmd, int timeoutMs)
{
    return Wait(QStringLiteral(":>")) && SetCmd(cmd, timeoutMs);
}

// A wait that runs out without the pattern fails, so a missing prompt is
// reported rather than taken as found.
bool TPortVirt::Wait(const QString& pattern)
{
    // Only the last pattern.size() bytes are kept, and the match is tested as each byte arrives.
    // The time limit is checked only after a slice with no byte.
    QString tail;
    const qint64 start = Clock().NowMs();
    for (;;) {
        const int b = GetCharTimeout(kWaitSliceMs);
        if (b >= 0) {
            tail.append(QChar(b));
            if (tail.endsWith(pattern))
                return true;
            if (tail.size() > pattern.size())
                tail.remove(0, tail.size() - pattern.size());
            continue;
        }
        Pump().Pump();
        // A closed port raises or returns false, depending on the port.
        if (!IsOpen()) {
            if (WaitRaisesWhenClosed())
                throw PortError(PortFailure::Wait);
            return false;
        }
        if (Clock().NowMs() - start > kPromptWaitMs)
            return false;
    }
}

// The reply is tested before the rate switch and the ESC handshake, so an
// instrument answering the last poll of a round has its identification read
// at the rate it answered on, not purged.
bool TPortVirt::Connect(QString& name, QString& where)
{
    try {
        int tries = 0;
        int savedRate = GetBaudRate();
        for (;;) {
            Pump().Pump();
            // Drains any waiting bytes so a stale byte is not taken as the answer to this poll.
            while (RxCount() > 0 && GetCharTimeout(100) >= 0) {
            }
            PutChar(kPoll);
            Clock().Sleep(100);
            if (GetCharTimeout(2000) == kPoll)
                break;
            // t counts the misses before this one. On a port polling at a second rate, the 11th
            // miss switches to 115200, and the 20th restores the saved rate and sends ESC. Other
            // ports send ESC on the 21st miss.
            const int t = tries++;
            bool escape = false;
            if (PollsAtSecondRate()) {
                if (t == 10) {
                    savedRate = GetBaudRate();
                    SetBaudRate(kSecondPollRate);
                }
                if (tries == 20) {
                    SetBaudRate(savedRate);
                    escape = true;
                }
            } else {
                escape = t == 20;
            }
            if (escape) {
                Clock().Sleep(100);
                // An ESC that SetCmd does not confirm within 2 s ends Connect with false.
                // Otherwise, after a second, the count starts over.
                if (!SetCmd(kEscape, 2000))
                    return false;
                Clock().Sleep(1000);
                tries = 0;
            }
        }
        // The first line read fills where, the second fills name, each up to 40 bytes within 15 s.
        return GetString(where, kIdentLineLength, kIdentLineWaitMs) &&
               GetString(name, kIdentLineLength, kIdentLineWaitMs);
    } catch (const std::exception&) {
        // Any raise on the way, a closed port included, ends with this message and false.
        Ui().ShowMessage(QStringLiteral("Unknown Baudrate"));
        return false;
    }
}
