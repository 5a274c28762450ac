#pragma once

#include "download/LinkServices.h"
#include "download/PortError.h"
#include "platform/MemoryStream.h"
#include "platform/Progress.h"

#include <QString>
#include <cstdint>
#include <functional>

// The link kinds a port is opened with; a port that opened reports the kind
// it was given back (the modem variant passes its COM number instead).
inline constexpr int PortKindUsb = 99;
inline constexpr int PortKindSkylet = 100;

// The link to an instrument, whatever carries it. A port is open while
// GetPortNumber is above 0. Byte and block operations raise PortError where
// their contract says they raise; the count and byte operations return -1
// on a closed port. Every wait goes through the port's clock in short slices
// with a pump between them, and ends as soon as the port is found closed (a
// Cancel button closes the port from inside the pump).
class TPortVirt {
public:
    explicit TPortVirt(LinkServices services);
    virtual ~TPortVirt();
    TPortVirt(const TPortVirt&) = delete;
    TPortVirt& operator=(const TPortVirt&) = delete;

    // Sends len bytes; by default PutChar for each byte in order.
    virtual void WriteBuffer(const uint8_t* data, int len);
    // One received byte; raises when none comes.
    virtual uint8_t GetChar() = 0;
    virtual void Close() = 0;
    // Opens the link; portKind on success, 0 on failure. Never raises: it
    // tells the user itself.
    virtual int Open(int portKind, int baud, const QString& address, bool flag, const QString& extra,
                     int charDelayMs) = 0;
    // Sends one byte; raises when it cannot.
    virtual void PutChar(uint8_t b) = 0;
    // Up to count bytes, each waited for timeoutMs; the number read.
    virtual int ReadBytesTimeout(uint8_t* buf, int count, int timeoutMs) = 0;
    // Exactly len bytes, or raises.
    virtual void ReadBuffer(uint8_t* buf, int len) = 0;
    virtual void PurgeReceive() = 0;
    virtual void PurgeTransmit() = 0;
    // Sends one byte; -1 on failure.
    virtual int PutByte(uint8_t b) = 0;
    // Waits up to timeoutMs for count bytes, then takes what is there; the
    // count taken, -1 when the port is (or became) closed.
    virtual int ReadBlockTimeout(uint8_t* buf, int count, int timeoutMs) = 0;
    // One byte 0-255; -1 on time-out or when the port is (or became) closed.
    virtual int GetCharTimeout(int timeoutMs) = 0;
    // A byte that RxCount showed waiting; -1 when there is none or the port is closed.
    virtual int ReadByte() = 0;

    // The instrument handshake, prompt and line reader, one algorithm for
    // every port (TPortVirtHandshake.cpp).
    virtual bool GetString(QString& line, int maxLen, int timeoutMs);
    virtual bool WaitPrompt();
    virtual bool SetCmd(uint8_t cmd, int timeoutMs);
    virtual bool PromptSetCmd(uint8_t cmd, int timeoutMs);
    virtual bool Wait(const QString& pattern);
    virtual bool Connect(QString& name, QString& where);

    // The status line a C transfer shows while a block is being asked again.
    using StatusSwitch = std::function<void(bool shown)>;

    // The block transfers of an instrument's memory into FReceiveStream
    // (TPortVirtBlocks.cpp). The bar and the status may be absent.
    int ReceiveXbtA(void* buf, int maxLen, ProgressReporter* bar);
    void LoadXbtA(int maxLen, ProgressReporter* bar);
    int ReceiveXbtB(void* buf, ProgressReporter* bar);
    void LoadXbtB(ProgressReporter* bar);
    void LoadXbtC(ProgressReporter* bar, const StatusSwitch& status = {});
    static uint16_t ByteSum16(const uint8_t* data, int len);

    // Line settings. A port that has no such setting accepts the call and
    // changes nothing.
    virtual void SetPortNumber(int n) = 0;
    virtual void SetSocketPort(int port) = 0;
    virtual void SetBaudRate(int baud) = 0;
    virtual void SetParity(int code) = 0;
    virtual void SetDataBits(int bits) = 0;
    virtual void SetStopBits(int bits) = 0;
    virtual void SetXonXoff(bool on) = 0;
    virtual void SetDtrDsr(bool on) = 0;
    virtual void SetRtsCts(bool on) = 0;
    virtual void SetDtr(bool on) = 0;
    virtual void SetRts(bool on) = 0;
    // Received, unread bytes; -1 when not open.
    virtual int RxCount() = 0;
    // Bytes not yet sent; -1 when not open.
    virtual int TxCount() = 0;
    virtual int GetPortNumber() = 0;
    virtual int GetSocketPort() = 0;
    virtual int GetBaudRate() = 0;
    virtual int GetDataBits() = 0;
    virtual int GetStopBits() = 0;
    virtual int GetXonXoff() = 0;
    virtual int GetParity() = 0;
    virtual int GetDtrDsr() = 0;
    virtual int GetRtsCts() = 0;
    virtual int GetDtr() = 0;
    virtual int GetRts() = 0;
    virtual int GetDsr() = 0;
    virtual void SetLatencyTimer(int ms);
    virtual int GetMaxBaudRate() = 0;
    virtual QString GetTypeName() = 0;
    // The text of the link picture's hint.
    virtual QString GetInfoText() = 0;

    // Sleeps s seconds on the port's clock.
    void WaitSeconds(int s);
    // A pause of a protocol: ms on the port's clock in short slices, pumping
    // between them, so a Cancel pressed meanwhile is seen; ends early when the
    // port is found closed.
    void Pause(int ms);
    bool IsOpen() { return GetPortNumber() > 0; }

    // The bytes of the last block transfer.
    MemoryStream FReceiveStream;

protected:
    // The longest single wait: the pump runs at least this often.
    static constexpr int kWaitSliceMs = 10;

    Interaction& Ui() const { return *m_services.ui; }
    LinkClock& Clock() const { return *m_services.clock; }
    LinkPump& Pump() const { return *m_services.pump; }

    // Waits until done() holds (true), or the port is closed or more than
    // timeoutMs have passed (false); checks the port before every slice and
    // pumps after it.
    bool WaitUntil(LinkWaiter& link, int timeoutMs, const std::function<bool()>& done);

    // Where the ports differ in the shared handshake: a serial port tries a
    // second rate while it polls, and raises when closed during Wait.
    virtual bool PollsAtSecondRate() const { return false; }
    virtual bool WaitRaisesWhenClosed() const { return false; }

private:
    // One A or B transfer after its start; seq requests answered by blocks.
    void ReceiveSequencedBlocks(ProgressReporter* bar, int maximum, bool wrapBar, bool headerTimesOut);
    // Sends one request byte and returns the answering block's header.
    uint8_t RequestSequencedBlock(uint8_t seq, bool headerTimesOut);
    // Sends b until the port takes it; raises when the port closes.
    void SendCommandByte(uint8_t b);

    LinkServices m_services;
};
