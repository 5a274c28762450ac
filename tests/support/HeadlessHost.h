#pragma once

#include "common/GeometryOptions.h"
#include "common/TKytral.h"
#include "mainwindow/KeepFlags.h"
#include "platform/Progress.h"
#include "plots/PseudoSection.h"
#include "processing/ProcessingHost.h"
#include "tests/support/ScriptedInteraction.h"

#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

// The main window as the processing commands see it, without widgets: it
// rebuilds its keep list from the records as the grid does, and records what
// the commands asked of it. Tests link vorlex_mainwindow for the rebuild.
class HeadlessHost : public TProcessingHost {
public:
    // The progress of the data set: its positions, a hook called at each,
    // and the user's Cancel.
    class Progress final : public ProgressReporter {
    public:
        void SetRange(int minimum, int maximum) override { range = {minimum, maximum}; }
        void SetPosition(int position) override
        {
            ++positions;
            bar = position;
            if (onPosition)
                onPosition(position);
        }
        bool CancelRequested() const override { return cancel; }
        std::pair<int, int> range{0, 0};
        int positions = 0;
        // Where the window's progress bar stands.
        int bar = 0;
        std::function<void(int)> onPosition;
        bool cancel = false;
    };

    ScriptedInteraction ui;
    std::unique_ptr<TKytral> data;
    TRowKeepList rows;
    GeometryOptions geometry;
    Progress progress;
    bool saved = true;
    int refreshes = 0;
    int longRuns = 0;
    int busyDepth = 0;
    // Whether the running long operation takes the Cancel.
    bool cancellable = false;
    // Set to make the next refresh fail, as a command's work can.
    bool refreshThrows = false;
    // The busy panel: shown now, its message, and how often it was shown.
    bool panelShown = false;
    QString panelMessage;
    QString panelCaption;
    int panelShows = 0;
    // Whether the saved mark and the refreshes came while the long operation ran.
    std::vector<bool> savedWhileBusy;
    std::vector<bool> refreshedWhileBusy;
    std::vector<int> helpTopics;
    QString programFolder = QStringLiteral("/opt/vorlex");
    TPlotFields plotFields;

    // Makes data the current data set and shows it, every row as its record says.
    TKytral* Load(std::unique_ptr<TKytral> replacement)
    {
        data = std::move(replacement);
        if (data)
            data->SetServices({&ui, &progress, &geometry});
        RebuildRowKeep(data.get(), false, rows);
        return data.get();
    }

    // The records' ignored flags, as the commands left them.
    bool Ignored(int row) const { return data->Record(row)->Ignored != 0; }
    int IgnoredCount() const
    {
        int count = 0;
        for (int row = 0; row < data->RecordCount(); ++row)
            count += Ignored(row) ? 1 : 0;
        return count;
    }

    Interaction& UserInteraction() override { return ui; }
    TKytral* Data() override { return data.get(); }
    TRowKeepList& RowKeep() override { return rows; }
    void RefreshDisplay(bool parse) override
    {
        refreshedWhileBusy.push_back(busyDepth > 0);
        ++refreshes;
        if (refreshThrows)
            throw std::runtime_error("refresh failed");
        RebuildRowKeep(data.get(), parse, rows);
    }
    void SetSaved(bool value) override
    {
        savedWhileBusy.push_back(busyDepth > 0);
        saved = value;
    }
    bool IsSaved() const override { return saved; }
    void RunLong(const std::function<void()>& work, bool cancellableWork) override
    {
        ++longRuns;
        ++busyDepth;
        struct Leave {
            int& depth;
            bool& cancellable;
            bool outer;
            ~Leave()
            {
                --depth;
                cancellable = outer;
            }
        } leave{busyDepth, cancellable, cancellable};
        cancellable = cancellableWork;
        work();
    }
    void ResetProgress() override { progress.bar = 0; }
    bool LongSpacing() const override { return geometry.longSpacing; }
    void SetLongSpacing(bool checked) override { geometry.longSpacing = checked; }

    void ShowBusyPanel(const QString& message, const QString& progressCaption = QString()) override
    {
        panelShown = true;
        panelMessage = message;
        panelCaption = progressCaption;
        ++panelShows;
    }
    void HideBusyPanel() override
    {
        panelShown = false;
        panelMessage.clear();
    }
    QString ProgramFolder() const override { return programFolder; }
    void ShowHelp(int topic) override { helpTopics.push_back(topic); }
    TPlotFields& PlotFields() override { return plotFields; }
};
