#pragma once

#include "download/TPortVirt.h"
#include "download/TcpConnector.h"

#include <memory>

// The link to an instrument through its wireless box, over TCP/IP.
class TPortIP final : public TPortVirt {
public:
    // How long Open waits for the box to accept the connection.
    static constexpr int kConnectWaitMs = 1000;
    // The wait of a single GetChar and of a whole ReadBuffer.
    static constexpr int kGetCharWaitMs = 300000;
    static constexpr int kReadBufferWaitMs = 1800000;
    // What the box's serial side is reported to run at.
    static constexpr int kBoxBaudRate = 273000;

    explicit TPortIP(LinkServices services, std::unique_ptr<TcpConnector> connector = std::make_unique<DirectTcpConnector>());
    ~TPortIP() override;

    void WriteBuffer(const uint8_t* data, int len) override;
    uint8_t GetChar() override;
    void Close() override;
    int Open(int portKind, int baud, const QString& address, bool flag, const QString& extra, int charDelayMs) override;
    void PutChar(uint8_t b) override;
    int ReadBytesTimeout(uint8_t* buf, int count, int timeoutMs) override;
    bool Connect(QString& name, QString& where) override;
    void ReadBuffer(uint8_t* buf, int len) override;
    void PurgeReceive() override;
    void PurgeTransmit() override {}
    int PutByte(uint8_t b) override;
    int ReadBlockTimeout(uint8_t* buf, int count, int timeoutMs) override;
    int GetCharTimeout(int timeoutMs) override;
    int ReadByte() override;

    void SetPortNumber(int n) override { FPortNumber = n; }
    void SetSocketPort(int) override {}
    void SetBaudRate(int) override {}
    void SetParity(int) override {}
    void SetDataBits(int) override {}
    void SetStopBits(int) override {}
    void SetXonXoff(bool) override {}
    void SetDtrDsr(bool) override {}
    void SetRtsCts(bool) override {}
    void SetDtr(bool) override {}
    void SetRts(bool) override {}
    int RxCount() override;
    int TxCount() override { return IsOpen() ? 0 : -1; }
    int GetPortNumber() override { return FPortNumber; }
    int GetSocketPort() override { return kSkyletTcpPort; }
    int GetBaudRate() override { return kBoxBaudRate; }
    int GetDataBits() override { return 1; }
    int GetStopBits() override { return 1; }
    int GetXonXoff() override { return 1; }
    int GetParity() override { return 1; }
    int GetDtrDsr() override { return 1; }
    int GetRtsCts() override { return 1; }
    int GetDtr() override { return 1; }
    int GetRts() override { return 1; }
    int GetDsr() override { return 1; }
    int GetMaxBaudRate() override { return kBoxBaudRate; }
    QString GetTypeName() override { return QStringLiteral("TCP/IP"); }
    QString GetInfoText() override { return FStatusText; }

private:
    // Connects to address and waits for the outcome; true when connected.
    bool ConnectWithin(const QString& address);
    // Takes up to count bytes that have arrived.
    int Take(uint8_t* buf, int count);

    // 0 closed, 100 connected, -1 cancelled, failed or lost.
    int FPortNumber = 0;
    std::unique_ptr<TcpByteLink> FSocket;
    QString FStatusText;
    std::unique_ptr<TcpConnector> m_connector;
};
