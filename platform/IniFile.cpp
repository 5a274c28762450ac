/*
 * Reads a settings file once into an ordered list of sections of key/value pairs and answers every
 * lookup from memory. The constructor finds the file, with a case-insensitive fallback, caps its
 * size and decodes its bytes. Parse splits the text into lines: a bracketed line starts a new
 * section, and each key=value line joins the latest one. Every read goes through Find, which scans
 * sections in file order and stops at the first section whose name matches. Integers and floats
 * follow their own parsing rules and fall back to the caller's default on failure.
 */
#include "platform/IniFile.h"

#include "platform/Cp1252.h"
#include "platform/NumberFormat.h"
#include "platform/StringList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <limits>
#include <optional>
#include <utility>

namespace {

// UTF-16 with its mark, UTF-8 with a mark or when the bytes are valid UTF-8,
// otherwise the 8-bit code page the files were written in.
QString DecodeText(const QByteArray& bytes)
{
    // A byte-order mark decides first. Unmarked bytes are tried as UTF-8, and only if that
    // conversion reports an error are they decoded as the 8-bit code page.
    if (std::optional<QString> marked = StringList::DecodeMarkedText(bytes))
        return *std::move(marked);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return Cp1252::Decode(bytes);
}

// The file itself, or the one entry of its folder whose name differs only in case.
QString ExistingName(const QString& fileName)
{
    // The exact path wins when it exists. Only otherwise is the folder listed, and the first
    // case-insensitive match in the listing order is taken.
    const QFileInfo info(fileName);
    if (info.exists())
        return fileName;
    const QDir folder = info.dir();
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    }
    return {};
}

// Strips quotes only when both ends hold the same quote character. "'a\"" and a lone '"' stay as
// they are.
QString Unquoted(const QString& value)
{
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == u'"' || value.front() == u'\''))
        return value.mid(1, value.size() - 2);
    return value;
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Rejects an empty string and any non-digit. It stops as soon as the value passes 32 bits, so a
// long run of digits cannot overflow the qint64. In base 16, "FFFFFFFF" gives 4294967295, while
// "100000000" exceeds the limit and is rejected.
std::optional<qint64> ParseDigits(QStringView digits, int base)
{
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : digits) {
        const int digit = c.isDigit() ? c.unicode() - u'0'
                          : base == 16 && c.toLower() >= u'a' && c.toLower() <= u'f' ? c.toLower().unicode() - u'a' + 10
                                                                                      : -1;
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        if (value > 0xFFFFFFFFLL)
            return std::nullopt;  // beyond 32 bits
    }
    return value;
}

std::optional<int> ParseInteger(QStringView text)
{
    // The unsigned 32-bit value is reinterpreted as int, so "0xFFFFFFFF" reads as -1 and "$10" as
    // 16. No sign may come before the hex prefix.
    if (text.startsWith(u"0x", Qt::CaseInsensitive) || text.startsWith(u'$')) {
        // Hexadecimal covers the 32 bits, as the profile functions' unsigned read.
        const auto value = ParseDigits(text.mid(text.startsWith(u'$') ? 1 : 2), 16);
        return value ? std::optional<int>(int(quint32(*value))) : std::nullopt;
    }
    // "-2147483648" parses to 2147483648, which stays within 32 bits, and its negation fits int.
    // "2147483648" exceeds the int maximum and returns nothing. A bare "+" leaves no digits and
    // returns nothing.
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        text = text.mid(1);
    const auto value = ParseDigits(text, 10);
    if (!value)
        return std::nullopt;
    const qint64 signedValue = negative ? -*value : *value;
    if (signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(signedValue);
}

}  // namespace

// On any failure m_sections stays empty, so every read returns its default.
IniFile::IniFile(const QString& fileName)
{
    const QString name = ExistingName(fileName);
    if (name.isEmpty())
        return;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSize)
        return;
    Parse(file.read(kMaxSize + 1));
}

// Uses the private default constructor; bytes over kMaxSize leave the result empty.
IniFile IniFile::FromBytes(const QByteArray& bytes)
{
    IniFile ini;
    if (bytes.size() <= kMaxSize)
        ini.Parse(bytes);
    return ini;
}

void IniFile::Parse(const QByteArray& bytes)
{
    QString text = DecodeText(bytes);
    // Drops trailing 0x1A characters and whitespace in any mix, so an end-of-file marker leaves no
    // stray line.
    while (text.endsWith(QChar(0x1A)) || (!text.isEmpty() && text.back().isSpace()))
        text.chop(1);
    for (const QString& rawLine : StringList::SplitLines(text)) {
        const QString line = rawLine.trimmed();
        // "[Name] x" makes section "Name" and ignores the text after ']'. "[]" makes a section
        // with an empty name. A line starting with '[' but with no ']' falls through to key
        // parsing.
        const qsizetype close = line.indexOf(u']');
        if (line.startsWith(u'[') && close > 0) {
            m_sections.push_back({line.mid(1, close - 1).trimmed(), {}});
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Lines before the first section, comment lines and lines without '=' are dropped. The key
        // ends at the first '=', so "a = b=c" gives key "a" and value "b=c".
        if (line.startsWith(u';') || equals < 0 || m_sections.empty())
            continue;
        m_sections.back().entries.push_back({line.left(equals).trimmed(), Unquoted(line.mid(equals + 1).trimmed())});
    }
}

// The returned pointer points into m_sections, which nothing changes after construction. Keys
// under a later section of the same name are never seen, even when the first section lacks the
// key.
const QString* IniFile::Find(const QString& section, const QString& key) const
{
    for (const Section& s : m_sections) {
        if (!SameName(s.name, section))
            continue;
        for (const Entry& e : s.entries) {
            if (SameName(e.key, key))
                return &e.value;
        }
        return nullptr;  // only the first section of a name counts
    }
    return nullptr;
}

bool IniFile::SectionExists(const QString& section) const
{
    for (const Section& s : m_sections) {
        if (SameName(s.name, section))
            return true;
    }
    return false;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const { return Find(section, key) != nullptr; }

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QString* value = Find(section, key);
    return value ? *value : defaultValue;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    const QString* value = Find(section, key);
    if (!value)
        return defaultValue;
    // Values were trimmed while parsing, so " 12 " reads as 12, but "12abc" gives the default.
    return ParseInteger(*value).value_or(defaultValue);
}

double IniFile::ReadFloat(const QString& section, const QString& key, double defaultValue) const
{
    const QString* value = Find(section, key);
    // An empty value returns the default without reaching ParseFloat.
    if (!value || value->isEmpty())
        return defaultValue;
    return ParseFloat(*value, NumberSeparators::Regional()).value_or(defaultValue);
}
