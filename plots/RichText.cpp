/*
 * Reads rich-text documents into TRichText runs and writes them back. Reader walks the bytes once
 * and keeps a GroupState for each open brace on a stack. Text and control words change the current
 * state, and characters gather in m_pending until the format changes; Flush then appends them to
 * m_text as one run. Control words are looked up in kWords and acted on in Apply. Writing goes the
 * other way: ControlWords turns each run's format into control words, and Escaped turns its text
 * into bytes.
 */
#include "plots/RichText.h"

#include "platform/Cp1252.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>

QString TRichText::PlainText() const
{
    QString text;
    for (const TTextRun& run : Runs)
        text += run.Text;
    return text;
}

void TRichText::Append(const TTextRun& run)
{
    // Empty runs are dropped, so a zero-length run never sits between two runs of the same format
    // and stops them from merging.
    if (run.Text.isEmpty())
        return;
    if (!Runs.empty() && Runs.back().SameFormat(run))
        Runs.back().Text += run.Text;
    else
        Runs.push_back(run);
}

namespace {

// Deeper groups are still matched, but inherit the state of the deepest one kept.
constexpr std::size_t kMaxDepth = 256;
// Letters past this length end the word and are then read as plain text.
constexpr int kMaxWordLength = 32;
// Digits past this count are still consumed but no longer change the parameter.
constexpr int kMaxParameterDigits = 10;

// What a control word does; words not listed do nothing.
enum class Action {
    Break,
    Tab,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    FontSize,
    Plain,
    Unicode,
    UnicodeFallback,
    Binary,
    SkipDestination,  // a destination whose text is not part of the document's body
};

// The control words the reader acts on, looked up for every one a document holds.
const std::unordered_map<std::string_view, Action> kWords = {
    {"b", Action::Bold},
    {"bin", Action::Binary},
    {"colorschememapping", Action::SkipDestination},
    {"colortbl", Action::SkipDestination},
    {"datastore", Action::SkipDestination},
    {"filetbl", Action::SkipDestination},
    {"fonttbl", Action::SkipDestination},
    {"footer", Action::SkipDestination},
    {"footerf", Action::SkipDestination},
    {"footerl", Action::SkipDestination},
    {"footerr", Action::SkipDestination},
    {"footnote", Action::SkipDestination},
    {"fs", Action::FontSize},
    {"generator", Action::SkipDestination},
    {"header", Action::SkipDestination},
    {"headerf", Action::SkipDestination},
    {"headerl", Action::SkipDestination},
    {"headerr", Action::SkipDestination},
    {"i", Action::Italic},
    {"info", Action::SkipDestination},
    {"latentstyles", Action::SkipDestination},
    {"line", Action::Break},
    {"listoverridetable", Action::SkipDestination},
    {"listtable", Action::SkipDestination},
    {"object", Action::SkipDestination},
    {"page", Action::Break},
    {"par", Action::Break},
    {"pict", Action::SkipDestination},
    {"plain", Action::Plain},
    {"revtbl", Action::SkipDestination},
    {"rsidtbl", Action::SkipDestination},
    {"sect", Action::Break},
    {"stylesheet", Action::SkipDestination},
    {"tab", Action::Tab},
    {"themedata", Action::SkipDestination},
    {"u", Action::Unicode},
    {"uc", Action::UnicodeFallback},
    {"ul", Action::Underline},
    {"ulnone", Action::UnderlineNone},
    {"xmlnstbl", Action::SkipDestination},
};

// The bytes that end a stretch of plain text.
constexpr std::array<bool, 256> kTextEnds = [] {
    std::array<bool, 256> ends{};
    // Only these five bytes stop PlainText; every other byte, those above 127 included, is taken
    // as text.
    for (const char c : {'{', '}', '\\', '\r', '\n'})
        ends[uchar(c)] = true;
    return ends;
}();

QChar Cp1252Char(char byte)
{
    // The table is built once, on the first call, by decoding each byte on its own, so a hex
    // escape costs one lookup.
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> chars;
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            chars[std::size_t(b)] = Cp1252::Decode(&c, 1).front();
        }
        return chars;
    }();
    return table[uchar(byte)];
}

struct GroupState {
    TTextRun format;
    int unicodeFallback = 1;  // characters that stand for a \u character in readers without it
    // Set by \* or by a skipped destination. Nested groups inherit it through the copy pushed at
    // their opening brace, and it clears when the group that set it closes and the earlier state
    // comes back.
    bool skip = false;
};

class Reader {
public:
    explicit Reader(const QByteArray& bytes)
        : m_bytes(bytes.constData()), m_size(std::size_t(std::min(bytes.size(), Rtf::kMaxSize)))
    {
    }

    TRichText Run()
    {
        // When Step returns false the loop stops even with bytes left, so anything after the outer
        // group's closing brace is ignored.
        while (m_pos < m_size && Step()) {
        }
        // The last run is still pending when the loop ends.
        Flush();
        return std::move(m_text);
    }

private:
    // One token; false at the end of the document (its outer group closed, or
    // a brace that closes nothing).
    bool Step()
    {
        if (!kTextEnds[uchar(m_bytes[m_pos])]) {
            PlainText();
            return true;
        }
        switch (m_bytes[m_pos++]) {
        case '{':
            OpenGroup();
            return true;
        case '}':
            return CloseGroup();
        case '\\':
            ControlSymbolOrWord();
            return true;
        default:
            // CR and LF in the source are not text; a line break in the document comes from \par
            // and its kin, or from an escaped line end.
            return true;  // a line break of the source
        }
    }

    // Text up to the next brace, backslash or line break, taken as a whole:
    // most of a document's bytes are in such stretches.
    void PlainText()
    {
        const std::size_t start = m_pos;
        while (m_pos < m_size && !kTextEnds[uchar(m_bytes[m_pos])])
            ++m_pos;
        std::size_t count = m_pos - start;
        const std::size_t standIns = std::min(count, std::size_t(m_fallbackLeft));
        m_fallbackLeft -= int(standIns);
        count -= standIns;
        if (count > 0 && StartText())
            m_pending += Cp1252::Decode(m_bytes + start + standIns, qsizetype(count));
    }

    void OpenGroup()
    {
        // Past kMaxDepth no state is pushed. m_overflow counts these groups, so that their closing
        // braces are matched without popping a level that is kept.
        if (m_stack.size() >= kMaxDepth) {
            ++m_overflow;
            return;
        }
        m_stack.push_back(m_state);
    }

    bool CloseGroup()
    {
        // Overflow groups are the innermost ones, so they are the first to close.
        if (m_overflow > 0) {
            --m_overflow;
            return true;
        }
        // A closing brace with no group open ends the document.
        if (m_stack.empty())
            return false;
        SetState(m_stack.back());
        m_stack.pop_back();
        return true;
    }

    void ControlSymbolOrWord()
    {
        if (m_pos >= m_size)
            return;
        const char c = m_bytes[m_pos];
        if (IsLetter(c)) {
            ControlWord();
            return;
        }
        ++m_pos;
        switch (c) {
        case '\'':
            HexCharacter();
            break;
        case '\\':
        case '{':
        case '}':
            Emit(QChar(c));
            break;
        case '~':
            Emit(QChar(0x00A0));
            break;
        case '_':
            Emit(QChar(0x2011));
            break;
        case '*':
            // \* marks the rest of the group as a destination whose text is dropped.
            m_state.skip = true;
            break;
        case '\r':
        case '\n':
            // A backslash before a source line end is an explicit paragraph break.
            EmitOwn(u'\n');
            break;
        default:
            break;  // optional hyphens and unknown symbols show nothing
        }
    }

    void HexCharacter()
    {
        // With fewer than two bytes left the escape is cut short: the remaining bytes are consumed
        // and nothing is shown.
        const std::size_t length = std::min<std::size_t>(2, m_size - m_pos);
        const QByteArray hex(m_bytes + m_pos, qsizetype(length));
        bool ok = false;
        // A pair that is not hexadecimal leaves ok false; its two bytes are consumed all the same.
        const int value = length == 2 ? hex.toInt(&ok, 16) : 0;
        m_pos += length;  // a damaged escape shows nothing
        if (!ok)
            return;
        // The value is read as a Windows-1252 byte, so \'e9 shows as é.
        Emit(Cp1252Char(char(value)));
    }

    void ControlWord()
    {
        const std::size_t start = m_pos;
        while (m_pos < m_size && m_pos - start < kMaxWordLength && IsLetter(m_bytes[m_pos]))
            ++m_pos;
        const std::string_view word(m_bytes + start, m_pos - start);
        bool hasParameter = false;
        long parameter = 0;
        // A minus sign after the word is consumed even when no digit follows it.
        const bool negative = m_pos < m_size && m_bytes[m_pos] == '-';
        if (negative)
            ++m_pos;
        for (int digits = 0; m_pos < m_size && IsDigit(m_bytes[m_pos]); ++digits, ++m_pos) {
            if (digits < kMaxParameterDigits)
                parameter = parameter * 10 + (m_bytes[m_pos] - '0');
            hasParameter = true;
        }
        if (negative)
            parameter = -parameter;
        // Only one space is consumed; any further spaces are text.
        if (m_pos < m_size && m_bytes[m_pos] == ' ')
            ++m_pos;  // the delimiter belongs to the word
        // Unknown words are consumed, parameter and all, and have no effect.
        if (const auto known = kWords.find(word); known != kWords.end())
            Apply(known->second, hasParameter, parameter);
    }

    void Apply(Action action, bool hasParameter, long parameter)
    {
        // A toggle word with no parameter, or with a nonzero one, turns its format on: \b and \b1
        // set bold, and \b0 clears it.
        const bool on = !hasParameter || parameter != 0;
        TTextRun& f = m_state.format;
        switch (action) {
        case Action::Break:
            EmitOwn(u'\n');
            break;
        case Action::Tab:
            EmitOwn(u'\t');
            break;
        case Action::Bold:
            f.Bold = on;
            break;
        case Action::Italic:
            f.Italic = on;
            break;
        case Action::Underline:
            f.Underline = on;
            break;
        case Action::UnderlineNone:
            f.Underline = false;
            break;
        case Action::FontSize:
            // The size is held to 0..3276 half points. A 0, as given by \fs with no parameter,
            // keeps the document's size.
            f.HalfPoints = int(std::clamp(parameter, 0L, 3276L));
            break;
        case Action::Plain:
            f = TTextRun{};
            break;
        case Action::Unicode:
            UnicodeCharacter(parameter);
            break;
        case Action::UnicodeFallback:
            m_state.unicodeFallback = int(std::clamp(parameter, 0L, 10L));
            break;
        case Action::Binary:
            // \binN steps over N raw bytes, at most up to the end of the input, so binary data is
            // never read as text or words.
            m_pos += std::size_t(std::clamp<long>(parameter, 0L, long(m_size - m_pos)));
            break;
        case Action::SkipDestination:
            m_state.skip = true;
            break;
        }
    }

    void UnicodeCharacter(long parameter)
    {
        const long unit = parameter < 0 ? parameter + 65536 : parameter;
        EmitOwn(QChar(char16_t(std::clamp(unit, 0L, 65535L))));
        m_fallbackLeft = m_state.unicodeFallback;
    }

    // A character of the text; the ones that stand in for a \u character
    // (readers without Unicode show them) are dropped.
    void Emit(QChar c)
    {
        if (m_fallbackLeft > 0) {
            --m_fallbackLeft;
            return;
        }
        EmitAlways(c);
    }

    // What the document states itself (breaks, tabs, \u characters): never a
    // stand-in character.
    void EmitOwn(QChar c)
    {
        m_fallbackLeft = 0;
        EmitAlways(c);
    }

    void EmitAlways(QChar c)
    {
        if (StartText())
            m_pending += c;
    }

    // Readies the pending run for text in the current format; false where
    // the text is not shown.
    bool StartText()
    {
        if (m_state.skip)
            return false;
        // A format change closes the pending run before text in the new format is added, so one
        // run never mixes formats.
        if (!m_state.format.SameFormat(m_runFormat)) {
            Flush();
            m_runFormat = m_state.format;
        }
        return true;
    }

    void SetState(const GroupState& state)
    {
        m_state = state;
        m_fallbackLeft = 0;
    }

    void Flush()
    {
        if (m_pending.isEmpty())
            return;
        TTextRun run = m_runFormat;
        run.Text = std::move(m_pending);
        m_text.Append(run);
        m_pending.clear();
    }

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    const char* const m_bytes;
    const std::size_t m_size;
    std::size_t m_pos = 0;
    GroupState m_state;
    std::vector<GroupState> m_stack;
    std::size_t m_overflow = 0;
    int m_fallbackLeft = 0;
    QString m_pending;
    TTextRun m_runFormat;
    TRichText m_text;
};

QByteArray ControlWords(const TTextRun& run)
{
    // Each run opens with \plain, so no format carries over from the run before, and only the
    // formats that are set need writing.
    QByteArray words = "\\plain";
    if (run.Bold)
        words += "\\b";
    if (run.Italic)
        words += "\\i";
    if (run.Underline)
        words += "\\ul";
    if (run.HalfPoints > 0)
        words += "\\fs" + QByteArray::number(run.HalfPoints);
    // The space ends the last control word, so text that starts with a letter or digit is not read
    // as part of that word.
    return words + ' ';
}

QByteArray Escaped(const QString& text)
{
    static constexpr char kHexDigits[] = "0123456789abcdef";
    QByteArray out;
    // Leaves room for the text plus an eighth more for escapes.
    out.reserve(text.size() + text.size() / 8);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\n') {
            out += "\\par\r\n";
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u < 0x20) {
            continue;  // other control characters are not written
        } else if (u < 0x7F) {
            out += char(u);
        } else if (const uchar byte = uchar(Cp1252::EncodeChar(c)); byte != '?') {
            out += "\\'";
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0xF];
        } else {
            out += "\\u" + QByteArray::number(int(int16_t(u))) + '?';
        }
    }
    return out;
}

}  // namespace

namespace Rtf {

bool LooksLikeRtf(const QByteArray& bytes) { return bytes.startsWith("{\\rtf"); }

TRichText Read(const QByteArray& bytes) { return Reader(bytes).Run(); }

QByteArray Write(const TRichText& text)
{
    // The header declares code page 1252, to match the \' escapes Escaped writes, and a single
    // font f0 whose family is FontFamily.
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\r\n{\\fonttbl{\\f0\\fmodern\\fcharset0 ";
    out += Escaped(text.FontFamily) + ";}}\r\n\\f0";
    for (const TTextRun& run : text.Runs)
        out += ControlWords(run) + Escaped(run.Text);
    out += "}\r\n";
    return out;
}

}  // namespace Rtf
