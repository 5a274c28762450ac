#pragma once

#include "download/TPortVirt.h"
#include "platform/D2xx.h"

#include <memory>

// The link to an instrument through its USB-serial bridge, always the first
// device the driver lists.
class TPortUSB final : public TPortVirt {
public:
    static constexpr int kOpenAttempts = 501;
    static constexpr int kOpenAttemptGapMs = 15;
    static constexpr int kOpenTimeoutsMs = 500;
    static constexpr int kSettleMs = 400;
    // A short exchange no longer waits for the bridge's default 16 ms.
    static constexpr int kLatencyMs = 2;
    static constexpr int kGetCharWaitMs = 300000;
    static constexpr int kMaxBaudRate = 273000;
    // The longest a purge of the transmit side waits for the bytes written to
    // leave: far more than any command of a protocol takes at 2400 baud.
    static constexpr int kDrainWaitMs = 5000;

    TPortUSB(LinkServices services, std::shared_ptr<D2xxDriver> driver);
    ~TPortUSB() override;

    uint8_t GetChar() override;
    void Close() override;
    int Open(int portKind, int baud, const QString& address, bool flag, const QString& extra, int charDelayMs) override;
    void PutChar(uint8_t b) override;
    int ReadBytesTimeout(uint8_t* buf, int count, int timeoutMs) override;
    void ReadBuffer(uint8_t* buf, int len) override;
    void PurgeReceive() override;
    void PurgeTransmit() override;
    int PutByte(uint8_t b) override;
    int ReadBlockTimeout(uint8_t* buf, int count, int timeoutMs) override;
    int GetCharTimeout(int timeoutMs) override;
    int ReadByte() override;

    void SetPortNumber(int n) override { FPortNumber = n; }
    void SetSocketPort(int) override {}
    void SetBaudRate(int baud) override;
    void SetParity(int code) override;
    void SetDataBits(int bits) override;
    void SetStopBits(int bits) override;
    void SetXonXoff(bool on) override;
    void SetDtrDsr(bool on) override;
    void SetRtsCts(bool on) override;
    void SetDtr(bool on) override;
    void SetRts(bool on) override;
    int RxCount() override;
    int TxCount() override;
    int GetPortNumber() override { return FPortNumber; }
    int GetSocketPort() override { return 0; }
    int GetBaudRate() override { return FBaudRate; }
    int GetDataBits() override { return FDataBits == D2xx::WordLength7 ? 7 : 8; }
    int GetStopBits() override { return FStopBits == D2xx::StopBits2 ? 2 : 1; }
    int GetXonXoff() override { return FXonXoff; }
    int GetParity() override { return FParity >= 1 && FParity <= 4 ? FParity : 0; }
    int GetDtrDsr() override { return FDtrDsr; }
    int GetRtsCts() override { return FRtsCts; }
    int GetDtr() override { return FDtr; }
    int GetRts() override { return FRts; }
    int GetDsr() override;
    void SetLatencyTimer(int ms) override;
    int GetMaxBaudRate() override { return kMaxBaudRate; }
    QString GetTypeName() override { return QStringLiteral("USB"); }
    QString GetInfoText() override;

protected:
    // The bridge polls at a second rate, and a closed port ends a prompt wait with an error.
    bool PollsAtSecondRate() const override { return true; }
    bool WaitRaisesWhenClosed() const override { return true; }

private:
    bool HasDevice() const { return FHandle != kNoD2xxHandle; }
    void ApplyDataCharacteristics();
    void ApplyFlow(int mode, int& flag, bool on);
    // The device went away under the port: from now on the port is closed.
    void LoseDevice();
    // Waits, pumping, until the bytes written have left the host (at most
    // kDrainWaitMs, less when the port closes meanwhile).
    void DrainTransmit();
    // Waits for count received bytes, at most timeoutMs; false when the port closed.
    bool WaitForBytes(int count, int timeoutMs);
    int TakeBytes(uint8_t* buf, int count);

    std::shared_ptr<D2xxDriver> m_driver;
    D2xxHandle FHandle = kNoD2xxHandle;
    int FDataBits = D2xx::WordLength8;
    int FStopBits = D2xx::StopBits1;
    int FParity = D2xx::ParityNone;
    int FXonXoff = 0;
    int FDtrDsr = 0;
    int FRtsCts = 0;
    int FNoFlow = 1;
    int FPortNumber = 0;
    int FDtr = 0;
    int FRts = 0;
    int FCharDelay = 0;
    // The rate last set; the handshake restores it after its fast probe.
    int FBaudRate = 0;
};

// How many devices the driver lists; 0 when it cannot tell.
int CountUsbDevices(D2xxDriver& driver);
