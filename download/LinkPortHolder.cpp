/*
 * Holds one link port and remakes it through a factory when the chosen link kind changes; the
 * holder closes it when destroyed. The program's factory makes TPortIP for the wireless box and
 * TPortUSB for any other kind.
 */
#include "download/LinkPortHolder.h"

#include "download/TPortIP.h"
#include "download/TPortUSB.h"
#include "download/TcpConnector.h"
#include "platform/SettingsStore.h"

LinkPortHolder::LinkPortHolder(Factory factory, Interaction& ui) : m_factory(std::move(factory)), m_ui(ui) {}

LinkPortHolder::~LinkPortHolder()
{
    CloseIfOpen();
}

void LinkPortHolder::CloseIfOpen()
{
    if (m_port && m_port->IsOpen())
        m_port->Close();
}

TPortVirt* LinkPortHolder::PortFor(int linkKind, int baud, const QString& skyletAddress)
{
    const bool knownLink = linkKind == PortKindUsb || linkKind == PortKindSkylet;
    // An unknown kind, or a port already made for this kind, returns the current port unchanged:
    // with an unknown kind and no port yet, that is null.
    if (!knownLink || (m_port && m_kind == linkKind))
        return m_port.get();

    // A port of the other link would carry the download over the wrong
    // link while still reporting success.
    CloseIfOpen();
    m_port.reset();
    m_port = m_factory(linkKind);
    m_kind = linkKind;
    // The reminder comes only when a wireless port is newly made and a baud is named; a reused
    // port never shows it again.
    if (linkKind == PortKindSkylet && baud > 0)
        m_ui.ShowMessage(SkyletAccessPointHint(baud, skyletAddress));
    return m_port.get();
}

QString SkyletAccessPointHint(int baud, const QString& skyletAddress)
{
    const QString host = skyletAddress.isEmpty() ? kSkyletDefaultAddress : skyletAddress;
    return QStringLiteral("check if the Skylet box is in access point to %1 bauds\n http://").arg(baud) + host +
           QStringLiteral("/skylet.html");
}

LinkPortHolder::Factory ProgramLinkPortFactory(LinkServices services)
{
    return [services](int linkKind) -> std::unique_ptr<TPortVirt> {
        if (linkKind == PortKindSkylet)
            return std::make_unique<TPortIP>(services);
        // A fresh settings store is read each time a USB port is made, so the driver follows the
        // current settings.
        SettingsStore settings;
        return std::make_unique<TPortUSB>(services, std::shared_ptr<D2xxDriver>(MakeD2xxDriver(settings)));
    };
}
