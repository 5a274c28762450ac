#pragma once

#include "mainwindow/AutosaveFile.h"

#include <QString>
#include <QStringList>
#include <functional>

class BusyState;
class Interaction;

// The texts of the start and the close of a session.
namespace SessionText {
inline const QString RecoverQuestion = QStringLiteral("Would you like to recover the most recent autosaved session?");
inline const QString QuitQuestion = QStringLiteral("Quit without saving ?");
inline const QString QuitCaption = QStringLiteral("Data not stored");
inline const QString AutosaveOff = QStringLiteral("Autosave off");
inline const QString AutosaveOffMessage = QStringLiteral("Unsaved data will not be autosaved.");
inline const QString CopyDetails = QStringLiteral("Autosaved %1, %2 records.");
inline const QString CopyDate = QStringLiteral("Autosaved %1.");
inline const QString NoSuchFile = QStringLiteral("%1 was not opened: there is no such file.");
inline const QString NotARegularFile = QStringLiteral("%1 was not opened: it is not a regular file.");
}  // namespace SessionText

// What the recovery of the autosave copy needs of the window.
struct TRecoveryActions {
    // Opens a data file without a dialog.
    std::function<void(const QString& name)> loadFile;
    // The window shows no current file name any more, so "Save" asks for one.
    std::function<void()> forgetFileName;
    // The window's last file; the copy never becomes it.
    QString* lastFile = nullptr;
};

// The saved state of the window's data and the autosave copy that protects
// unsaved data: saved (no copy), unsaved and not yet autosaved, unsaved and
// autosaved (the copy holds the data as they are). Saving deletes the copy.
class TMainSession {
public:
    enum class CloseAnswer {
        Refused,    // a long command runs: it is asked to stop, the window stays
        SaveFirst,  // the user wants to save: the window stays and "Save as..." runs
        Close,      // the window may close
    };

    // Claims the copy in the folder; the data count as unsaved when this
    // instance owns a copy left from an earlier session.
    explicit TMainSession(const QString& autosaveFolder);

    const TAutosaveFile& Autosave() const { return m_file; }

    // When this instance keeps no autosave copy, tells the user so, once per
    // session: showStatus gets a short text for the status bar, and a message
    // gives the reason.
    void TellAutosaveProblem(Interaction& ui, const std::function<void(const QString&)>& showStatus);

    void SetSaved(bool saved);
    bool IsSaved() const { return m_saved; }
    // The copy holds the unsaved data as they are (or there is nothing to keep).
    bool AutoSaved() const { return m_autoSaved; }

    // The timer's tick: when there are data, they are unsaved, not autosaved
    // yet, no long command runs and this instance owns the copy, write(path)
    // writes them to the copy. True when it did; an exception of write goes
    // on, and the next tick tries again.
    bool AutosaveTick(bool hasData, const BusyState& busy, const std::function<void(const QString& path)>& write);

    // The end of a session that cannot ask (the system asks the program to
    // end): unsaved data not yet in the copy are written to it, and the copy is
    // given up as it is, so the next start offers it. A failed write is
    // returned (there is nobody to ask), empty when all went well.
    QString KeepForNextStart(bool hasData, const std::function<void(const QString& path)>& write);

    // Opens the file the command line names, when it names one; one that is
    // missing or no regular file is not opened, and the user is told why.
    static void OpenCommandLineFile(const QStringList& arguments, Interaction& ui,
                                    const std::function<void(const QString&)>& loadFile);

    // Offers the copies of earlier sessions, this instance's own first, then
    // those other instances left behind, one after the other, each with its
    // date and record count. Yes loads the copy as unsaved data and keeps it
    // (as this instance's own) until the data are saved or autosaved again,
    // and ends the offer: the copies not offered yet stay for the next start.
    // No deletes the copy. A question closed because the program must end is
    // no answer: the copies stay.
    void OfferRecovery(Interaction& ui, const TRecoveryActions& actions);

    // The program must end without asking (the system asks it to): whatever
    // a question still open returns is not the user's answer.
    void RequestEnd() { m_ending = true; }
    bool Ending() const { return m_ending; }

    // The close question: refused while busy (the running command is asked to
    // stop); with unsaved data, "Quit without saving ?" (No keeps the window
    // and asks to save, Yes deletes the copy).
    CloseAnswer QueryClose(Interaction& ui, BusyState& busy);

private:
    // Loads this instance's copy as unsaved data.
    void Recover(const TRecoveryActions& actions);

    TAutosaveFile m_file;
    bool m_saved = true;
    bool m_autoSaved = true;
    // While the copy is being loaded, its loading must not delete it.
    bool m_recovering = false;
    bool m_toldAutosaveProblem = false;
    bool m_ending = false;
};
