#pragma once

#include "platform/AppError.h"

// The ways a link transfer fails. Each carries the short fixed text the user
// is shown; the download routines and the command guard show it as it stands.
enum class PortFailure {
    GetCom,      // a byte that did not come over USB
    PutCom,      // a byte that could not be sent over USB
    Port,        // a USB call on a port that is not open
    Wait,        // the USB port closed while waiting for a prompt
    GetIp,       // a byte that did not come over TCP/IP, or a read on a closed port
    PutIp,       // a byte that could not be sent over TCP/IP
    GetString,   // a line read on a closed port
    SetCmd,      // a command handshake on a closed port
    XbtA,        // an A transfer started on a closed port
    XbtB,        // a B transfer started on a closed port
    XbtC,        // a C transfer started on a closed port
};

QString PortFailureText(PortFailure failure);

class PortError : public AppError {
public:
    explicit PortError(PortFailure failure) : AppError(PortFailureText(failure)), m_failure(failure) {}
    PortFailure Failure() const { return m_failure; }

private:
    PortFailure m_failure;
};
