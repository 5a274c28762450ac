/*
 * Keeps the saved state of the window's data and drives the autosave copy held by TAutosaveFile
 * through one session. The constructor claims the copy, the timer calls AutosaveTick,
 * OfferRecovery lets the user take back copies of earlier sessions, QueryClose guards an ordinary
 * close, and KeepForNextStart ends a session the system is closing. m_saved and m_autoSaved
 * together give the three states of the data. m_recovering and m_ending change how SetSaved and
 * OfferRecovery act while they are set.
 */
#include "mainwindow/MainSession.h"

#include "mainwindow/FilePaths.h"
#include "common/TKytral.h"
#include "platform/Busy.h"
#include "platform/DateTime.h"
#include "platform/Interaction.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

namespace {

// The date of a copy and, when it reads as a data file, its record count.
QString CopyDetails(const QString& path)
{
    // Builds the text shown under the recovery question: the copy's modification date, plus its
    // record count when the copy loads as data.
    const QString date = DateTime::ToShortText(DateTime::FromQDateTime(QFileInfo(path).lastModified()));
    TKytral copy;
    try {
        // A copy that fails to load, or throws while loading, still gets its date, so every
        // question shows one.
        if (copy.FStream.LoadFromFile(path, TKytral::kMaxFileBytes)) {
            copy.LoadFromStream();
            return SessionText::CopyDetails.arg(date).arg(copy.RecordCount());
        }
    } catch (const std::exception&) {
        // Loading it says what is wrong with it.
    }
    return SessionText::CopyDate.arg(date);
}

}  // namespace

TMainSession::TMainSession(const QString& autosaveFolder) : m_file(autosaveFolder)
{
    m_file.Claim();
    // After the claim, a copy that exists is one left from an earlier session, so the data count
    // as unsaved and the copy is kept; with no copy, the data count as saved.
    SetSaved(!m_file.Exists());
}

// Sets both flags together. Saving means the copy has nothing to add, and unsaving makes the next
// AutosaveTick write again. The copy is removed on saving, except while Recover loads it, since
// removing it then would delete the very file being read.
void TMainSession::SetSaved(bool saved)
{
    m_saved = saved;
    m_autoSaved = saved;
    if (saved && !m_recovering)
        m_file.Remove();
}

bool TMainSession::AutosaveTick(bool hasData, const BusyState& busy,
                                const std::function<void(const QString&)>& write)
{
    // A long command may be rewriting the data set between two pumps.
    if (!hasData || m_saved || m_autoSaved || !busy.AutosaveAllowed() || !m_file.Owned())
        return false;
    m_file.PrepareFolder();
    write(m_file.Path());
    // Set only after write returns, so a write that throws leaves the copy due, and the next tick
    // retries.
    m_autoSaved = true;
    return true;
}

// Unlike the tick, this catches a failing write, because nobody can be asked at this point, and
// returns the error's text.
QString TMainSession::KeepForNextStart(bool hasData, const std::function<void(const QString&)>& write)
{
    QString failure;
    if (hasData && !m_saved && !m_autoSaved && m_file.Owned()) {
        try {
            m_file.PrepareFolder();
            write(m_file.Path());
            m_autoSaved = true;
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
    }
    // Released whether or not the write worked, so the copy left on disk is offered at the next
    // start.
    m_file.Release();
    return failure;
}

void TMainSession::TellAutosaveProblem(Interaction& ui, const std::function<void(const QString&)>& showStatus)
{
    // Only an instance that does not own the copy has something to tell, and it tells only once
    // per session.
    if (m_file.Owned() || m_toldAutosaveProblem)
        return;
    m_toldAutosaveProblem = true;
    if (showStatus)
        showStatus(SessionText::AutosaveOff);
    ui.Message({SessionText::AutosaveOffMessage + QLatin1Char('\n') + m_file.Problem(), ProgramTitle(), MessageIcon::Warning,
                MessageButtons::Ok, 0});
}

void TMainSession::OpenCommandLineFile(const QStringList& arguments, Interaction& ui,
                                       const std::function<void(const QString&)>& loadFile)
{
    const QString name = JoinCommandLine(arguments);
    if (name.isEmpty())
        return;
    const QFileInfo file(name);
    // A missing path and one that exists but is not a regular file, such as a folder, get
    // different messages; only a regular file reaches loadFile.
    if (!file.exists())
        ui.ShowMessage(SessionText::NoSuchFile.arg(QDir::toNativeSeparators(name)));
    else if (!file.isFile())
        ui.ShowMessage(SessionText::NotARegularFile.arg(QDir::toNativeSeparators(name)));
    else
        loadFile(name);
}

void TMainSession::OfferRecovery(Interaction& ui, const TRecoveryActions& actions)
{
    QStringList copies = m_file.LeftCopies();
    if (m_file.Exists())
        copies.prepend(m_file.Path());
    for (const QString& copy : copies) {
        const int answer = ui.Message({SessionText::RecoverQuestion + QStringLiteral("\n\n") + CopyDetails(copy),
                                       ProgramTitle(), MessageIcon::None, MessageButtons::YesNo, 0});
        // An answer given because the program must end is ignored, and the copies not yet handled,
        // this one included, stay on disk.
        if (m_ending)
            return;
        // When TakeOver fails, the copy is neither loaded nor deleted, and the next copy is
        // offered. Example: own copy A and left copies B and C, with the answers No, then Yes: A
        // is discarded, B is recovered, and C stays for the next start.
        if (answer == IdYes && m_file.TakeOver(copy)) {
            Recover(actions);
            return;
        }
        if (answer != IdYes)
            m_file.Discard(copy);
    }
    // With no own copy left, nothing unsaved was loaded, so the session starts as saved.
    if (!m_file.Exists())
        SetSaved(true);
}

void TMainSession::Recover(const TRecoveryActions& actions)
{
    // Kept because loading may record the copy's path as the last file; it is put back only when
    // that happened.
    const QString lastFile = actions.lastFile ? *actions.lastFile : QString();
    // The guard resets m_recovering even when loadFile throws.
    struct Recovering {
        bool& flag;
        explicit Recovering(bool& f) : flag(f) { flag = true; }
        ~Recovering() { flag = false; }
    };
    {
        Recovering recovering(m_recovering);
        actions.loadFile(m_file.Path());
    }
    if (actions.lastFile && *actions.lastFile == m_file.Path())
        *actions.lastFile = lastFile;
    if (actions.forgetFileName)
        actions.forgetFileName();
    // Unsaved, and the next tick writes the copy afresh.
    SetSaved(false);
}

TMainSession::CloseAnswer TMainSession::QueryClose(Interaction& ui, BusyState& busy)
{
    // While busy, the close is refused and the running command is asked to stop.
    if (!busy.CloseAllowed()) {
        busy.RequestCancel();
        return CloseAnswer::Refused;
    }
    if (!IsSaved()) {
        const int answer = ui.Message({SessionText::QuitQuestion, SessionText::QuitCaption, MessageIcon::Warning,
                                       MessageButtons::YesNo, IdNo});
        if (answer != IdYes)
            return CloseAnswer::SaveFirst;
        // Quitting without saving deletes the copy, so the next start offers nothing.
        m_file.Remove();
    }
    return CloseAnswer::Close;
}
