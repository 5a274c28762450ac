#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QSettings;
class QTemporaryDir;

// The user's persistent settings: an INI file (organisation "OSKA Dazurezurir",
// application "Kytral"), read value by value. A value that is absent leaves the
// caller's default; a value of the wrong kind leaves it too and is noted in
// Problems(), so one bad entry never stops the others from being read.
//
// Groups are paths with '/' ("Initialisation/Vorlex"). Value names are free
// text: they are escaped on the way in and out, so names holding '/', '\' or
// trailing blanks ("M (mV/V)", "SP (mV) ") keep their exact spelling.
class SettingsStore {
public:
    static inline const QString kOrganisation = QStringLiteral("OSKA Dazurezurir");
    static inline const QString kApplication = QStringLiteral("Kytral");
    // A settings file larger than this is no settings file of ours (ours stay
    // far below it): it is not read, the defaults hold, and the session's
    // settings are not written over it.
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

    // The user's store, in the folder of user settings (or the folder given to
    // RedirectUserStores).
    SettingsStore();
    // A store in the given file.
    explicit SettingsStore(const QString& fileName);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Puts the user stores made from now on below folder (tests, portable setups).
    static void RedirectUserStores(const QString& folder);

    QString FileName() const;

    // True when the group holds any value or subgroup.
    bool GroupExists(const QString& group) const;
    // The names of the group's own values, unescaped.
    QStringList ValueNames(const QString& group) const;

    // Each read returns true and sets value when the name holds a value of the
    // kind asked; otherwise value stays as it was.
    bool ReadInteger(const QString& group, const QString& name, int& value);
    // The same, for a value that must lie in [minimum, maximum]: one outside
    // keeps the default and is noted in Problems().
    bool ReadInteger(const QString& group, const QString& name, int& value, int minimum, int maximum);
    bool ReadString(const QString& group, const QString& name, QString& value);
    bool ReadBinary(const QString& group, const QString& name, QByteArray& value);

    void WriteInteger(const QString& group, const QString& name, int value);
    void WriteString(const QString& group, const QString& name, const QString& value);
    void WriteBinary(const QString& group, const QString& name, const QByteArray& value);

    // Writes the file (atomically) and returns an empty text, or the text of
    // what went wrong.
    QString Flush();

    // One line per value that could not be read, and for a file that is not
    // valid INI text.
    const QStringList& Problems() const { return m_problems; }
    void AddProblem(const QString& text) { m_problems.append(text); }

private:
    // Opens the file, or, when it is too large, an empty store that goes nowhere.
    void Open(const QString& fileName);
    QString Key(const QString& group, const QString& name) const;
    // The stored value when it is of the type (a QMetaType id), else an invalid one.
    QVariant StoredValue(const QString& group, const QString& name, int type, const QString& expected);
    void NoteBadValue(const QString& group, const QString& name, const QString& expected);

    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<QTemporaryDir> m_standIn;
    QString m_fileName;
    QStringList m_problems;
};

// The value name as the store keeps it, and back.
QString EscapeSettingName(const QString& name);
QString UnescapeSettingName(const QString& escaped);
