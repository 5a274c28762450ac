// The instrument handshake, prompt and line reader over any port. They are
// not built yet: until they are, each fails as it does on a closed port.
#include "download/TPortVirt.h"

bool TPortVirt::GetString(QString& line, int, int)
{
    line.clear();
    throw PortError(PortFailure::GetString);
}

bool TPortVirt::WaitPrompt()
{
    return Wait(QStringLiteral(":>"));
}

bool TPortVirt::SetCmd(uint8_t, int)
{
    throw PortError(PortFailure::SetCmd);
}

bool TPortVirt::PromptSetCmd(uint8_t cmd, int timeoutMs)
{
    return Wait(QStringLiteral(":>")) && SetCmd(cmd, timeoutMs);
}

bool TPortVirt::Wait(const QString&)
{
    return false;
}

bool TPortVirt::Connect(QString&, QString&)
{
    return false;
}
