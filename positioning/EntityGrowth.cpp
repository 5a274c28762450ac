#include "positioning/EntityGrowth.h"

#include <QStringConverter>
#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Longer names are counted as references of unknown size.
constexpr qsizetype kLongestEntityName = 256;
// The longest keyword of a declaration, "NOTATION".
constexpr qsizetype kLongestKeyword = 8;

bool IsPredefinedEntity(QStringView name)
{
    return name == u"amp" || name == u"lt" || name == u"gt" || name == u"quot" || name == u"apos";
}

// The characters an entity expands to, its own references expanded, at most
// one more than a reference may expand to (the reader refuses such a
// reference, and one to itself).
qint64 ExpandedLength(const QString& name, const QHash<QString, QString>& values, QHash<QString, qint64>& lengths)
{
    if (const auto known = lengths.constFind(name); known != lengths.constEnd())
        return *known;
    const auto value = values.constFind(name);
    if (value == values.constEnd())
        return name.size() + 2;  // not declared: the reader refuses it
    lengths.insert(name, kEntityExpansionLimit + 1);
    qint64 length = 0;
    qsizetype at = 0;
    while (at < value->size() && length <= kEntityExpansionLimit) {
        const qsizetype reference = value->indexOf(u'&', at);
        const qsizetype end = reference < 0 ? -1 : value->indexOf(u';', reference);
        if (end < 0) {
            length += value->size() - at;
            break;
        }
        const QString referenced = value->sliced(reference + 1, end - reference - 1);
        length += reference - at + (IsPredefinedEntity(referenced) ? 1 : ExpandedLength(referenced, values, lengths));
        at = end + 1;
    }
    length = std::min(length, kEntityExpansionLimit + 1);
    lengths.insert(name, length);
    return length;
}

bool IsNameByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == ':' || c == '-' || c == '.' || u >= 0x80;
}

// Whether the encoding reads the printable ASCII bytes as themselves, as one
// built on ASCII does (but for the two bytes that Japanese ones take for the
// yen sign and the overline). One the reader cannot decode hides nothing: it
// refuses the document itself.
bool KeepsAsciiText(QStringView encodingName)
{
    QStringDecoder decoder(encodingName.toLatin1().constData());
    if (!decoder.isValid())
        return true;
    QByteArray ascii;
    for (char c = ' '; c < 0x7F; ++c) {
        if (c != '\\' && c != '~')
            ascii += c;
    }
    const QString text = decoder.decode(ascii);
    return !decoder.hasError() && text == QLatin1String(ascii);
}

qsizetype NextAmpersand(const char* data, qsizetype from, qsizetype size)
{
    const void* found = std::memchr(data + from, '&', std::size_t(size - from));
    return found ? static_cast<const char*>(found) - data : size;
}

}  // namespace

PrologPlace::Context PrologPlace::Now() const
{
    switch (m_state) {
    case State::Comment:
    case State::CommentDash:
    case State::Instruction:
    case State::InstructionEnd:
        return Context::Text;
    case State::Literal:
        return m_declaration == Declaration::Entity ? Context::EntityValue : Context::Expanding;
    case State::Unknown:
        return Context::Unknown;
    default:
        return Context::Expanding;
    }
}

void PrologPlace::Step(char c)
{
    switch (m_state) {
    case State::Between:
        if (c == '<')
            m_state = State::Open;
        else if (c == ']' && m_inSubset)
            EnterDeclaration(Declaration::DocumentType, false);
        break;
    case State::Open:
        m_state = c == '!' ? State::Bang : c == '?' ? State::Instruction : State::Unknown;
        break;
    case State::Bang:
        m_keyword.clear();
        m_state = c == '-' ? State::CommentOpen : State::Keyword;
        if (c != '-')
            StepKeyword(c);
        break;
    case State::CommentOpen:
        m_state = c == '-' ? State::Comment : State::Unknown;
        break;
    case State::Keyword:
        StepKeyword(c);
        break;
    case State::Declaration:
        StepDeclaration(c);
        break;
    case State::Literal:
        if (c == m_quote)
            m_state = State::Declaration;
        break;
    case State::Comment:
        m_state = c == '-' ? State::CommentDash : State::Comment;
        break;
    case State::CommentDash:
        m_state = c == '-' ? State::CommentEnd : State::Comment;
        break;
    case State::CommentEnd:
        // "--" stands only before the comment's end.
        m_state = c == '>' ? State::Between : State::Unknown;
        break;
    case State::Instruction:
    case State::InstructionEnd:
        m_state = c == '>' && m_state == State::InstructionEnd ? State::Between
                  : c == '?'                                    ? State::InstructionEnd
                                                                : State::Instruction;
        break;
    case State::Unknown:
        break;
    }
}

void PrologPlace::StepKeyword(char c)
{
    if (c >= 'A' && c <= 'Z') {
        if (m_keyword.size() < kLongestKeyword)
            m_keyword += c;
        else
            m_state = State::Unknown;
        return;
    }
    // The reader takes the document type before its subset, the other
    // declarations only in it.
    if (m_keyword == "DOCTYPE" && !m_inSubset && !m_documentTypeSeen)
        EnterDeclaration(Declaration::DocumentType, false);
    else if ((m_keyword == "ENTITY" || m_keyword == "ATTLIST" || m_keyword == "ELEMENT" || m_keyword == "NOTATION") &&
             m_inSubset)
        EnterDeclaration(m_keyword == "ENTITY" ? Declaration::Entity : Declaration::Other, true);
    else
        m_state = State::Unknown;
    if (m_state == State::Declaration)
        StepDeclaration(c);
}

void PrologPlace::EnterDeclaration(Declaration declaration, bool inSubset)
{
    m_declaration = declaration;
    m_inSubset = inSubset;
    m_documentTypeSeen = m_documentTypeSeen || declaration == Declaration::DocumentType;
    m_state = State::Declaration;
}

void PrologPlace::StepDeclaration(char c)
{
    if (c == '"' || c == '\'') {
        m_quote = c;
        m_state = State::Literal;
    } else if (c == '[' && m_declaration == Declaration::DocumentType && !m_subsetSeen) {
        m_inSubset = true;
        m_subsetSeen = true;
        m_state = State::Between;
    } else if (c == '>') {
        m_state = State::Between;
    }
}

void EntityGrowth::FirstBytes(const QByteArray& bytes)
{
    // A byte-order mark of UTF-16, or a zero byte among the first four.
    const QByteArray head = bytes.first(std::min<qsizetype>(bytes.size(), 4));
    m_asciiReferences = !head.startsWith("\xFE\xFF") && !head.startsWith("\xFF\xFE") && !head.contains('\0');
}

bool EntityGrowth::DeclaredEncoding(QStringView name)
{
    m_encodingKnown = true;
    if (name.isEmpty())
        return true;
    const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForName(name.toLatin1());
    if (!encoding || (*encoding != QStringConverter::Utf8 && *encoding != QStringConverter::Latin1))
        m_asciiReferences = false;
    // The byte-order marks of UTF-16 and UTF-32 have told of theirs; in them
    // a reference keeps its byte.
    return encoding || KeepsAsciiText(name);
}

void EntityGrowth::DocumentType(const QXmlStreamEntityDeclarations& declarations)
{
    QHash<QString, QString> values;
    for (const QXmlStreamEntityDeclaration& entity : declarations) {
        // The first declaration of a name holds.
        const QString name = entity.name().toString();
        if (entity.systemId().isEmpty() && entity.publicId().isEmpty() && !values.contains(name))
            values.insert(name, entity.value().toString());
    }
    QHash<QString, qint64> lengths;
    m_most = 0;
    for (auto entity = values.cbegin(); entity != values.cend(); ++entity) {
        const qint64 growth = ExpandedLength(entity.key(), values, lengths) - (entity.key().size() + 2);
        if (growth > 0)
            m_growth.insert(entity.key().toUtf8(), growth);
        m_most = std::max(m_most, growth);
    }
    m_phase = m_most > 0 ? Phase::Declared : Phase::None;
}

void EntityGrowth::NoDocumentType()
{
    if (m_phase == Phase::Prolog)
        m_phase = Phase::None;
}

EntityGrowth::Span EntityGrowth::Scan(const QByteArray& bytes, bool last)
{
    return m_phase == Phase::Prolog ? ScanProlog(bytes.constData(), bytes.size(), last)
                                    : ScanDocument(bytes.constData(), bytes.size(), last);
}

EntityGrowth::Span EntityGrowth::ScanProlog(const char* data, qsizetype size, bool last)
{
    for (qsizetype at = 0; at < size; m_place.Step(data[at++])) {
        if (data[at] != '&' && data[at] != '%')
            continue;
        // Before the reader has read the encoding, the bytes may be no ASCII.
        const PrologPlace::Context context =
            m_encodingKnown && m_asciiReferences ? m_place.Now() : PrologPlace::Context::Unknown;
        if (context == PrologPlace::Context::Unknown && at > 0)
            return {at, false};
        if (context == PrologPlace::Context::Text || (context == PrologPlace::Context::EntityValue && data[at] == '&'))
            continue;
        const std::optional<Reference> reference = ReferenceAt(data, at, size, last);
        if (!reference)
            return {at, false};
        if (data[at] == '%' && reference->named)
            m_place.Lose();
        if (Passes(reference->growth))
            return {at, true};
    }
    return {size, false};
}

EntityGrowth::Span EntityGrowth::ScanDocument(const char* data, qsizetype size, bool last)
{
    for (qsizetype at = NextAmpersand(data, 0, size); at < size; at = NextAmpersand(data, at + 1, size)) {
        const std::optional<Reference> reference = ReferenceAt(data, at, size, last);
        if (!reference)
            return {at, false};
        if (Passes(reference->growth))
            return {at, true};
    }
    return {size, false};
}

std::optional<EntityGrowth::Reference> EntityGrowth::ReferenceAt(const char* data, qsizetype at, qsizetype size,
                                                                 bool last) const
{
    if (!m_asciiReferences)
        return Reference{m_most, true};
    qsizetype end = at + 1;
    while (end < size && end - at <= kLongestEntityName && IsNameByte(data[end]))
        ++end;
    if (end - at > kLongestEntityName)
        return Reference{m_most, true};
    if (end == size && !last)
        return std::nullopt;
    const bool named = end > at + 1;
    if (named && end < size && data[end] == ';')
        return Reference{Growth(QByteArray::fromRawData(data + at + 1, end - at - 1)), true};
    return Reference{0, named};  // no reference, or a character reference
}

bool EntityGrowth::Passes(qint64 growth)
{
    m_added += growth;
    return m_added > m_bound;
}

qint64 EntityGrowth::Growth(const QByteArray& name) const
{
    if (const auto found = m_growth.constFind(name); found != m_growth.constEnd())
        return *found;
    if (m_phase == Phase::Prolog)
        return IsPredefinedEntity(QString::fromUtf8(name)) ? 0 : m_most;
    // A name in another 8-bit encoding may be that of a growing entity;
    // any other is of one that does not grow, or of none (the reader
    // refuses it).
    const bool ascii = std::all_of(name.cbegin(), name.cend(), [](char c) { return (c & 0x80) == 0; });
    return ascii ? 0 : m_most;
}
