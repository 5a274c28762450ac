#pragma once

#include "common/DataSetHost.h"

#include <functional>

class TKytral;

// How every processing command changes the data set. The keep flags become
// the records' truth (the mirror step), operations run on the kept rows, then
// the commit step rebuilds the file image from the records, refreshes the grid
// from them (so rows an operation rejected show unkept, and the changed marks
// show what this command changed) and marks the data unsaved.
class TProcessingFrame {
public:
    // The operations between the mirror and the commit. Returning false stops
    // the command before the commit: the saved mark stays as it was.
    using TWork = std::function<bool(TKytral& data, const TRowKeepList& rows)>;
    using TOperation = void (TKytral::*)(const TRowKeepList& rows);

    explicit TProcessingFrame(TDataSetHost& host) : m_host(host) {}

    // A data set is loaded, and a file or a download created it (device type
    // not 0). A command whose guard fails changes nothing and shows nothing.
    bool Guard() const;

    // The standard frame: when the guard holds, inside the window's long
    // operation: mirror, work, commit. True when it committed.
    bool Run(const TWork& work) const;
    bool Run(TOperation operation) const;
    // The duplicate removals: any data set, the keep list taken as it is (no
    // mirror), then the commit.
    bool RunWholeSet(const TWork& work) const;
    // The standard frame for a work that answers whether the file image still
    // holds the records after it: the commit then leaves the image as it is.
    // It always commits.
    bool RunKeepingImageWhen(const TWork& imageHoldsRecords) const;

    // The steps, for commands that compose them differently.
    void Mirror() const;
    // The mirror step, inside the window's long operation, stopping at the
    // first row that still holds raw spacings (HasXyz 0); false then.
    bool MirrorPositionedRows() const;
    void RebuildImage() const;
    void Commit(bool rebuildImage = true) const;
    // After an operation that moved electrodes or changed the current: the
    // image rebuilt, then Rho recomputed on the kept rows.
    void RecomputeRho(TKytral& data, const TRowKeepList& rows) const;

    TDataSetHost& Host() const { return m_host; }

private:
    // What follows a work: nothing (it stopped), or the commit with or without
    // the image rebuild.
    enum class TAfterWork { Stop, Commit, CommitKeepingImage };
    using TStep = std::function<TAfterWork(TKytral& data, const TRowKeepList& rows)>;
    bool RunLong(bool mirror, const TStep& work) const;
    static TStep CommittingWhen(const TWork& work);

    TDataSetHost& m_host;
};
