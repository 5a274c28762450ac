#pragma once

#include "download/TPortVirt.h"

#include <functional>
#include <memory>

// The main window's one link port. It is made when a command first needs it,
// for the link chosen at that moment, and made again when the chosen link
// is another one than the port's.
class LinkPortHolder {
public:
    // Makes the port for a link kind (PortKindUsb or PortKindSkylet).
    using Factory = std::function<std::unique_ptr<TPortVirt>(int linkKind)>;

    LinkPortHolder(Factory factory, Interaction& ui);
    // Closes the port when it is still open (the window is going away).
    ~LinkPortHolder();
    LinkPortHolder(const LinkPortHolder&) = delete;
    LinkPortHolder& operator=(const LinkPortHolder&) = delete;

    // The port a command uses for the chosen link. With neither link chosen
    // it is the port made earlier, or none. A wireless port made for a
    // command that runs at baud (0: none named) first reminds the user how
    // the box must be set up.
    TPortVirt* PortFor(int linkKind, int baud, const QString& skyletAddress);
    TPortVirt* CurrentPort() const { return m_port.get(); }
    void CloseIfOpen();

private:
    Factory m_factory;
    Interaction& m_ui;
    std::unique_ptr<TPortVirt> m_port;
    int m_kind = 0;
};

// The reminder shown when a wireless port is made for a command at baud.
QString SkyletAccessPointHint(int baud, const QString& skyletAddress);

// The program's ports: USB over the backend the user's settings name, the
// wireless box over TCP/IP.
LinkPortHolder::Factory ProgramLinkPortFactory(LinkServices services);
