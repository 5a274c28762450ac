#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringView>
#include <QXmlStreamReader>
#include <optional>

// What one entity reference may expand to, in characters: far more than any
// number or name of a GPS file, far less than an expansion bomb.
inline constexpr qint64 kEntityExpansionLimit = 4096;

// Where a byte of a document's prolog stands, for what the XML reader does
// with a reference there. In a comment or a processing instruction a
// reference is text; in the value of an entity declaration a general
// reference is kept for where the entity is used; elsewhere in a declaration
// (an attribute's default value, a parameter entity reference between
// declarations) the reader expands it at once. The text a parameter entity
// reference puts in place may leave the reader anywhere, inside a literal or
// a comment, so after one the place is unknown; so it is at an element, where
// the prolog ends, and at anything the reader would refuse.
class PrologPlace {
public:
    enum class Context { Expanding, Text, EntityValue, Unknown };

    Context Now() const;
    // Past the next byte.
    void Step(char c);
    void Lose() { m_state = State::Unknown; }

private:
    enum class State {
        Between,
        Open,
        Bang,
        CommentOpen,
        Keyword,
        Declaration,
        Literal,
        Comment,
        CommentDash,
        CommentEnd,
        Instruction,
        InstructionEnd,
        Unknown
    };
    enum class Declaration { DocumentType, Entity, Other };

    void StepKeyword(char c);
    void StepDeclaration(char c);
    void EnterDeclaration(Declaration declaration, bool inSubset);

    State m_state = State::Between;
    Declaration m_declaration = Declaration::Other;
    bool m_inSubset = false;
    bool m_documentTypeSeen = false;
    bool m_subsetSeen = false;
    char m_quote = 0;
    QByteArray m_keyword;
};

// What the entity references of a document add to its text, counted on its
// bytes before the XML reader is given them: the reader expands all the
// references of a text before it hands the text on, so only a count made
// beforehand can stop it in time. A reference counts what its entity adds
// beyond the reference itself; one whose entity is not known yet, or that the
// count cannot read (bytes of an encoding in which a reference is no ASCII
// text), counts the most an entity may add. In the prolog, before the
// entities are known, a reference counts by where it stands: nothing where
// the reader leaves it as it is, the most where the reader may expand it.
// Where that is unknown, the reader is given one reference at a time, so that
// those after the document type are counted by what their entities really
// add.
class EntityGrowth {
public:
    // The most the references of the document may add.
    explicit EntityGrowth(qint64 bound) : m_bound(bound) {}

    bool Counting() const { return m_phase != Phase::None; }

    // What the reader tells of the document, as it reads it.
    void FirstBytes(const QByteArray& bytes);
    // Empty when the document declares none. False for an encoding in which
    // a reference may be written without its '&' or '%' byte (UTF-7, EBCDIC):
    // no count of the bytes sees it, so the document is not to be read.
    bool DeclaredEncoding(QStringView name);
    void DocumentType(const QXmlStreamEntityDeclarations& declarations);
    void NoDocumentType();

    struct Span {
        // How many of the bytes may go to the reader now.
        qsizetype length = 0;
        // The reference after them would pass the bound.
        bool passesBound = false;
    };

    // Counts the references of the next bytes of the file (last when no more
    // follow). A reference whose end may be in the bytes still to come ends
    // the span: it is counted with them; so does, in the prolog, any
    // reference but the first where the place is unknown.
    Span Scan(const QByteArray& bytes, bool last);

private:
    enum class Phase { Prolog, Declared, None };

    struct Reference {
        qint64 growth = 0;
        // A name follows the '&' or '%'.
        bool named = false;
    };

    Span ScanProlog(const char* data, qsizetype size, bool last);
    Span ScanDocument(const char* data, qsizetype size, bool last);
    std::optional<Reference> ReferenceAt(const char* data, qsizetype at, qsizetype size, bool last) const;
    bool Passes(qint64 growth);
    qint64 Growth(const QByteArray& name) const;

    Phase m_phase = Phase::Prolog;
    PrologPlace m_place;
    QHash<QByteArray, qint64> m_growth;
    qint64 m_most = kEntityExpansionLimit;
    qint64 m_added = 0;
    qint64 m_bound;
    bool m_asciiReferences = true;
    bool m_encodingKnown = false;
};
