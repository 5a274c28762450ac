/*
 * Maps each port failure to the fixed text that a PortError carries as its message. Every listed
 * case returns from inside the switch, and the line after it supplies the plain port text.
 */
#include "download/PortError.h"

QString PortFailureText(PortFailure failure)
{
    switch (failure) {
    case PortFailure::GetCom: return QStringLiteral("Port err. Getcom");
    case PortFailure::PutCom: return QStringLiteral("Port err. putcom");
    case PortFailure::Port: return QStringLiteral("Port err.");
    case PortFailure::Wait: return QStringLiteral("Wait error");
    case PortFailure::GetIp: return QStringLiteral("Port err. get IP");
    case PortFailure::PutIp: return QStringLiteral("Port err. put IP");
    case PortFailure::GetString: return QStringLiteral("Port err. getstring");
    case PortFailure::SetCmd: return QStringLiteral("Port err. Setcmd");
    case PortFailure::XbtA: return QStringLiteral("Port err. xbtaload");
    case PortFailure::XbtB: return QStringLiteral("Port err. xbtbload");
    case PortFailure::XbtC: return QStringLiteral("Port err. xbtCload");
    }
    // Reached only by a value that names no enumerator, such as an integer cast to PortFailure,
    // which then reads as a plain port error.
    return QStringLiteral("Port err.");
}
