/*
 * Keeps the user's settings in an INI file through QSettings, with value names escaped so
 * QSettings never sees separators in them. Open picks the real file or, for an oversized one, a
 * throwaway file in a temporary folder. Every read goes through Key and notes a wrong type or
 * range in the problem list instead of failing. Writes stay in memory until Flush syncs them and
 * turns the status into a message. The redirect folder applies to every store built afterwards.
 */
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariant>
#include <limits>

namespace {

void CheckReadable(QSettings& settings, QStringList& problems)
{
    // Only the user's own file: values left in a system-wide one would come
    // back after the user's were written.
    settings.setFallbacksEnabled(false);
    // Only a format error is reported; a missing file is no problem, as every read then keeps its
    // default.
    if (settings.status() == QSettings::FormatError)
        problems.append(QStringLiteral("The settings file %1 is damaged; what could not be read keeps its default.")
                            .arg(settings.fileName()));
}

// The folder of the user stores: the user's settings folder unless redirected.
QString& UserStoreFolder()
{
    // Empty means the standard config location is used.
    static QString folder;
    return folder;
}

}  // namespace

SettingsStore::SettingsStore()
{
    const QString folder = UserStoreFolder().isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                               : UserStoreFolder();
    Open(QDir(folder).filePath(kOrganisation + QLatin1Char('/') + kApplication + QStringLiteral(".ini")));
}

SettingsStore::SettingsStore(const QString& fileName)
{
    Open(fileName);
}

SettingsStore::~SettingsStore() = default;

void SettingsStore::Open(const QString& fileName)
{
    m_fileName = fileName;
    // The whole file is read at once, and kept in memory twice over.
    const QFileInfo file(fileName);
    // A missing file has size 0 and is opened normally, so a first run creates it on Flush.
    if (file.size() <= kMaxFileBytes) {
        m_settings = std::make_unique<QSettings>(fileName, QSettings::IniFormat);
        CheckReadable(*m_settings, m_problems);
        return;
    }
    // The oversized file is left alone: reads and writes go to a file in a temporary folder owned
    // by this store, so Flush never touches the real file.
    m_standIn = std::make_unique<QTemporaryDir>();
    m_settings = std::make_unique<QSettings>(m_standIn->filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    m_settings->setFallbacksEnabled(false);
    // The size in the message is whole megabytes: 4 * 1024 * 1024 / (1024 * 1024) gives 4.
    m_problems.append(QStringLiteral("The settings file %1 is larger than %2 MB and was not read: the defaults are "
                                     "used, and the settings of this session are not kept.")
                          .arg(QDir::toNativeSeparators(fileName))
                          .arg(kMaxFileBytes / (1024 * 1024)));
}

void SettingsStore::RedirectUserStores(const QString& folder)
{
    UserStoreFolder() = folder;
}

QString SettingsStore::FileName() const
{
    return m_fileName;
}

QString EscapeSettingName(const QString& name)
{
    // QSettings reads '/' and '\' as group separators; '%' is escaped so that
    // the escapes themselves survive.
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        // Escaping '%' as well keeps the mapping reversible: "a%2Fb" becomes "a%252Fb" and reads
        // back as "a%2Fb", not "a/b".
        if (c == QLatin1Char('%'))
            out += QStringLiteral("%25");
        else if (c == QLatin1Char('/'))
            out += QStringLiteral("%2F");
        else if (c == QLatin1Char('\\'))
            out += QStringLiteral("%5C");
        else
            out += c;
    }
    return out;
}

QString UnescapeSettingName(const QString& escaped)
{
    QString out;
    out.reserve(escaped.size());
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        // mid stops at the end of the text, so near the end code is shorter than three and matches
        // nothing; a trailing "%2" is copied as it is.
        const QStringView code = QStringView(escaped).mid(i, 3);
        if (code == QLatin1String("%25")) {
            out += QLatin1Char('%');
            i += 2;
        } else if (code.compare(QLatin1String("%2F"), Qt::CaseInsensitive) == 0) {
            out += QLatin1Char('/');
            i += 2;
        } else if (code.compare(QLatin1String("%5C"), Qt::CaseInsensitive) == 0) {
            out += QLatin1Char('\\');
            i += 2;
        } else {
            out += escaped[i];
        }
    }
    return out;
}

QString SettingsStore::Key(const QString& group, const QString& name) const
{
    return group + QLatin1Char('/') + EscapeSettingName(name);
}

bool SettingsStore::GroupExists(const QString& group) const
{
    // Each query pairs beginGroup with endGroup before returning, leaving the QSettings at its
    // root for the full paths that Key builds.
    m_settings->beginGroup(group);
    const bool exists = !m_settings->childKeys().isEmpty() || !m_settings->childGroups().isEmpty();
    m_settings->endGroup();
    return exists;
}

QStringList SettingsStore::ValueNames(const QString& group) const
{
    m_settings->beginGroup(group);
    QStringList names;
    // childKeys gives the escaped forms as stored, so they are unescaped to match the names
    // callers pass.
    for (const QString& key : m_settings->childKeys())
        names.append(UnescapeSettingName(key));
    m_settings->endGroup();
    return names;
}

void SettingsStore::NoteBadValue(const QString& group, const QString& name, const QString& expected)
{
    m_problems.append(QStringLiteral("The setting \"%1\" of %2 is not %3; its default is used.")
                          .arg(name, group, expected));
}

bool SettingsStore::ReadInteger(const QString& group, const QString& name, int& value)
{
    const QVariant stored = m_settings->value(Key(group, name));
    // An absent key returns false without a note; only a present but unusable value is noted.
    if (!stored.isValid())
        return false;
    bool ok = false;
    qlonglong number = 0;
    // Values read from the INI file come back as text; the numeric cases take values that already
    // carry a number type.
    switch (stored.typeId()) {
    case QMetaType::QString:
        number = stored.toString().trimmed().toLongLong(&ok, 10);
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        number = stored.toLongLong(&ok);
        break;
    default:
        break;
    }
    // Working in qlonglong lets "3000000000" parse and then fail the int range test instead of
    // wrapping.
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        NoteBadValue(group, name, QStringLiteral("a whole number"));
        return false;
    }
    value = int(number);
    return true;
}

bool SettingsStore::ReadInteger(const QString& group, const QString& name, int& value, int minimum, int maximum)
{
    int number = 0;
    // An unreadable value was already noted by the plain overload, so it is not noted twice.
    if (!ReadInteger(group, name, number))
        return false;
    // With range 1 to 10, 0 or 11 is noted and value keeps its default, while 10 is taken.
    if (number < minimum || number > maximum) {
        NoteBadValue(group, name, QStringLiteral("a whole number from %1 to %2").arg(minimum).arg(maximum));
        return false;
    }
    value = number;
    return true;
}

QVariant SettingsStore::StoredValue(const QString& group, const QString& name, int type, const QString& expected)
{
    const QVariant stored = m_settings->value(Key(group, name));
    if (!stored.isValid())
        return {};
    if (stored.typeId() != type) {
        NoteBadValue(group, name, expected);
        return {};
    }
    return stored;
}

bool SettingsStore::ReadString(const QString& group, const QString& name, QString& value)
{
    const QVariant stored = StoredValue(group, name, QMetaType::QString, QStringLiteral("a text"));
    if (stored.isValid())
        value = stored.toString();
    return stored.isValid();
}

bool SettingsStore::ReadBinary(const QString& group, const QString& name, QByteArray& value)
{
    // QSettings keeps byte arrays in the INI file as @ByteArray(...) and returns them as
    // QByteArray, which the type test requires.
    const QVariant stored = StoredValue(group, name, QMetaType::QByteArray, QStringLiteral("binary data"));
    if (stored.isValid())
        value = stored.toByteArray();
    return stored.isValid();
}

void SettingsStore::WriteInteger(const QString& group, const QString& name, int value)
{
    m_settings->setValue(Key(group, name), value);
}

void SettingsStore::WriteString(const QString& group, const QString& name, const QString& value)
{
    m_settings->setValue(Key(group, name), value);
}

void SettingsStore::WriteBinary(const QString& group, const QString& name, const QByteArray& value)
{
    m_settings->setValue(Key(group, name), value);
}

QString SettingsStore::Flush()
{
    // sync writes pending changes and rereads any that others made to the file meanwhile; status
    // then reports how that went.
    m_settings->sync();
    switch (m_settings->status()) {
    case QSettings::NoError:
        return {};
    case QSettings::AccessError:
        return QStringLiteral("The settings could not be written to %1.").arg(m_settings->fileName());
    case QSettings::FormatError:
        return QStringLiteral("The settings file %1 is damaged and was not rewritten.").arg(m_settings->fileName());
    }
    return {};
}
