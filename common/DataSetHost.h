#pragma once

#include "common/RowKeep.h"

#include <functional>

class Interaction;
class TKytral;

// What every command that changes the data set needs of the window holding
// it. The file commands and the processing commands work through it, so both
// see one data set, one keep list and one saved mark.
class TDataSetHost {
public:
    virtual ~TDataSetHost() = default;

    virtual Interaction& UserInteraction() = 0;
    // The current data set; null when none is loaded.
    virtual TKytral* Data() = 0;
    // One entry per grid row, in record order.
    virtual TRowKeepList& RowKeep() = 0;
    // Rebuilds the keep list from the records' ignored flags, the grid and the
    // "Data :" counts; with parse the data set first re-reads its file image.
    // The saved mark stays as it is.
    virtual void RefreshDisplay(bool parse) = 0;
    virtual void SetSaved(bool saved) = 0;
    virtual bool IsSaved() const = 0;
    // Runs work as a long operation: the hourglass, the progress bar following
    // the data set's progress, the data commands off and user input dropped
    // meanwhile, so nothing can replace or change the data set under it. With
    // cancellable, the Cancel button of the download panel reaches the work.
    virtual void RunLong(const std::function<void()>& work, bool cancellable = false) = 0;
    // The progress bar back at 0, where a finished command leaves it.
    virtual void ResetProgress() = 0;
    // "Long Spacing ( or UTM )": checked, remote electrodes sit at 9999999.
    virtual bool LongSpacing() const = 0;
    virtual void SetLongSpacing(bool checked) = 0;
};
