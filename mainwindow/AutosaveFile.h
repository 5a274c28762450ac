#pragma once

#include <QString>
#include <memory>

class QLockFile;

// The autosave copy: "tmp.bin" in a folder of the user's own ("VorlexII" in
// the user's data location, readable by the user alone). A lock beside it
// tells which running instance owns the copy: only the owner offers it,
// writes it or deletes it, so a second instance leaves the first one's copy
// alone. A lock left by an instance that died is taken over, so the copy of a
// crashed session is offered at the next start.
class TAutosaveFile {
public:
    static inline const QString kFileName = QStringLiteral("tmp.bin");
    static inline const QString kFolderName = QStringLiteral("VorlexII");

    // The folder of the copy in the user's data location.
    static QString DefaultFolder();

    explicit TAutosaveFile(const QString& folder);
    ~TAutosaveFile();
    TAutosaveFile(const TAutosaveFile&) = delete;
    TAutosaveFile& operator=(const TAutosaveFile&) = delete;

    QString Folder() const { return m_folder; }
    QString Path() const;

    // Makes the folder (owner only) and takes the lock. False when another
    // running instance holds it or the folder cannot be made.
    bool Claim();
    bool Owned() const;

    // The copy is there and this instance owns it.
    bool Exists() const;
    // Deletes the copy when this instance owns it; a failure is not reported.
    void Remove();
    // Makes sure the folder is there, owner only, before a write; throws a
    // FileError when it cannot be made.
    void PrepareFolder() const;

private:
    bool MakeFolder() const;

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
};
