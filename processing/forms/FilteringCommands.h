#pragma once

#include <span>
#include <utility>

class QWidget;
class TProcessingHost;

// The commands of Processing > Filtering and the group selections of
// Processing > Advanced: each shows its dialog over the owner (the main
// window) and runs on the data set through the host. A command object lives
// for one command.
class TFilteringCommands {
public:
    using THandler = void (TFilteringCommands::*)();

    TFilteringCommands(TProcessingHost& host, QWidget* owner) : m_host(host), m_owner(owner) {}

    // "Value...".
    void Filtering1Click();
    // "Sliding average...", "Median average...", "Despike...".
    void Average1Click();
    void Medianaverage1Click();
    void Despike1Click();
    // "Select channel...", "Select level...", "Select Y location...".
    void Rejectchannel1Click();
    void RejectLevel1Click();
    void SelectmidYlocation1Click();

    // The handlers above by the names the window's command table gives them.
    static std::span<const std::pair<const char*, THandler>> Handlers();

private:
    TProcessingHost& m_host;
    QWidget* m_owner;
};
