#pragma once

#include "common/DataSetHost.h"

#include <QString>

struct TPlotFields;

// What the processing commands and their dialogs need of the main window
// beyond the data set. The main window implements it; the plot windows reach
// the main window through it (extended with what views need), never through
// the window class itself.
class TProcessingHost : public virtual TDataSetHost {
public:
    // The download panel as a busy panel: its message (in place of "Please
    // wait during data download ..."), status panel 0 emptied, its Cancel
    // button shown only inside a long operation that can be cancelled;
    // painted before this returns. A progress caption takes the place of the
    // progress bar.
    virtual void ShowBusyPanel(const QString& message, const QString& progressCaption = QString()) = 0;
    // Hides the panel and puts back its message, its Cancel button and the
    // progress bar at 0.
    virtual void HideBusyPanel() = 0;
    // The folder of the program, where "Filter.ini" is looked for.
    virtual QString ProgramFolder() const = 0;
    // Opens the help at a topic number.
    virtual void ShowHelp(int topic) = 0;

    // ---- What the plot windows need ----
    // The value range of the last pseudo-section build and the section-scale
    // choice, kept by the main window so they outlive sections and planes.
    virtual TPlotFields& PlotFields() = 0;
};

// Shows the busy panel for its lifetime, so it is hidden again on every path.
class TBusyPanelScope {
public:
    TBusyPanelScope(TProcessingHost& host, const QString& message, const QString& progressCaption = QString())
        : m_host(host)
    {
        m_host.ShowBusyPanel(message, progressCaption);
    }
    ~TBusyPanelScope() { m_host.HideBusyPanel(); }
    TBusyPanelScope(const TBusyPanelScope&) = delete;
    TBusyPanelScope& operator=(const TBusyPanelScope&) = delete;

private:
    TProcessingHost& m_host;
};
