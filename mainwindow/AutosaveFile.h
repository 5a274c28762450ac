#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QLockFile;

// The autosave copy: "tmp.bin" in a folder of the user's own ("VorlexII" in
// the user's data location, readable by the user alone). A lock beside it
// tells which running instance owns the copy: only the owner offers it,
// writes it or deletes it. A second instance running at the same time keeps
// a copy of its own under the next free name ("tmp-2.bin", ...), so its data
// are protected too and the first one's copy is left alone. A lock left by an
// instance that died is taken over, so the copy of a crashed session is
// offered at the next start.
class TAutosaveFile {
public:
    static inline const QString kFileName = QStringLiteral("tmp.bin");
    // Instances running at once that each keep a copy.
    static constexpr int kMaxCopies = 8;

    // The folder of the copy in the user's data location.
    static QString DefaultFolder();
    // The name of the copy of the given instance, from 1: "tmp.bin", "tmp-2.bin", ...
    static QString CopyName(int instance);

    explicit TAutosaveFile(const QString& folder);
    ~TAutosaveFile();
    TAutosaveFile(const TAutosaveFile&) = delete;
    TAutosaveFile& operator=(const TAutosaveFile&) = delete;

    QString Folder() const { return m_folder; }
    // The copy this instance owns; the first name while it owns none.
    QString Path() const;

    // Makes the folder (owner only) and takes the lock of the first free copy
    // name. False when the folder cannot be made private or every name is held
    // by a running instance; Problem() then says why.
    bool Claim();
    bool Owned() const;
    // Why this instance keeps no copy; empty when it keeps one.
    QString Problem() const { return m_problem; }

    // The copy is there and this instance owns it.
    bool Exists() const;
    // Deletes the copy when this instance owns it; a failure is not reported.
    void Remove();
    // Gives the copy up, left as it is, for the next start to take over.
    void Release();

    // The copies of other names whose instances are gone (their locks are
    // free), in name order: nobody else will offer them while this instance
    // runs.
    QStringList LeftCopies() const;
    // Makes a left copy this instance's own (under its lock, so that no
    // instance starting meanwhile takes it too); false when it cannot, and
    // the copy stays where it is.
    bool TakeOver(const QString& leftCopy);
    // Deletes this instance's copy or a left one (under its lock, so that a
    // copy an instance starting meanwhile has taken stays).
    void Discard(const QString& copy);
    // Makes sure the folder is there, owner only, before a write; throws a
    // FileError when it cannot be made.
    void PrepareFolder() const;

private:
    std::optional<QString> MakeFolder(QString* error = nullptr) const;

    QString m_folder;
    QString m_path;
    QString m_problem;
    std::unique_ptr<QLockFile> m_lock;
};
