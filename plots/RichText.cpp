#include "plots/RichText.h"

#include "platform/Cp1252.h"

#include <algorithm>
#include <array>
#include <string_view>

QString TRichText::PlainText() const
{
    QString text;
    for (const TTextRun& run : Runs)
        text += run.Text;
    return text;
}

void TRichText::Append(const TTextRun& run)
{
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
constexpr int kMaxWordLength = 32;
constexpr int kMaxParameterDigits = 10;

// Destinations whose text is not part of the document's body.
constexpr std::array<std::string_view, 26> kSkippedDestinations = {
    "fonttbl",  "colortbl",   "stylesheet", "info",    "pict",     "object",     "listtable",
    "listoverridetable", "revtbl", "rsidtbl", "generator", "themedata", "colorschememapping", "latentstyles",
    "datastore", "xmlnstbl",  "filetbl",    "header",  "headerl",  "headerr",    "headerf",
    "footer",   "footerl",    "footerr",    "footerf", "footnote",
};

QChar Cp1252Char(char byte)
{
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
    bool skip = false;
};

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes.left(Rtf::kMaxSize)) {}

    TRichText Run()
    {
        while (m_pos < m_bytes.size() && Step()) {
        }
        Flush();
        return std::move(m_text);
    }

private:
    // One token; false at the end of the document (its outer group closed, or
    // a brace that closes nothing).
    bool Step()
    {
        const char c = m_bytes[m_pos++];
        switch (c) {
        case '{':
            OpenGroup();
            return true;
        case '}':
            return CloseGroup();
        case '\\':
            ControlSymbolOrWord();
            return true;
        case '\r':
        case '\n':
            return true;
        default:
            Emit(Cp1252Char(c));
            return true;
        }
    }

    void OpenGroup()
    {
        if (m_stack.size() >= kMaxDepth) {
            ++m_overflow;
            return;
        }
        m_stack.push_back(m_state);
    }

    bool CloseGroup()
    {
        if (m_overflow > 0) {
            --m_overflow;
            return true;
        }
        if (m_stack.empty())
            return false;
        SetState(m_stack.back());
        m_stack.pop_back();
        return true;
    }

    void ControlSymbolOrWord()
    {
        if (m_pos >= m_bytes.size())
            return;
        const char c = m_bytes[m_pos];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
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
            m_state.skip = true;
            break;
        case '\r':
        case '\n':
            EmitOwn(u'\n');
            break;
        default:
            break;  // optional hyphens and unknown symbols show nothing
        }
    }

    void HexCharacter()
    {
        const QByteArray hex = m_bytes.mid(m_pos, 2);
        bool ok = false;
        const int value = hex.size() == 2 ? hex.toInt(&ok, 16) : 0;
        m_pos += hex.size();  // a damaged escape shows nothing
        if (!ok)
            return;
        Emit(Cp1252Char(char(value)));
    }

    void ControlWord()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_bytes.size() && m_pos - start < kMaxWordLength && IsLetter(m_bytes[m_pos]))
            ++m_pos;
        const std::string_view word(m_bytes.constData() + start, std::size_t(m_pos - start));
        bool hasParameter = false;
        long parameter = 0;
        const bool negative = m_pos < m_bytes.size() && m_bytes[m_pos] == '-';
        if (negative)
            ++m_pos;
        for (int digits = 0; m_pos < m_bytes.size() && IsDigit(m_bytes[m_pos]); ++digits, ++m_pos) {
            if (digits < kMaxParameterDigits)
                parameter = parameter * 10 + (m_bytes[m_pos] - '0');
            hasParameter = true;
        }
        if (negative)
            parameter = -parameter;
        if (m_pos < m_bytes.size() && m_bytes[m_pos] == ' ')
            ++m_pos;  // the delimiter belongs to the word
        Apply(word, hasParameter, parameter);
    }

    void Apply(std::string_view word, bool hasParameter, long parameter)
    {
        const bool on = !hasParameter || parameter != 0;
        TTextRun& f = m_state.format;
        if (word == "par" || word == "line" || word == "sect" || word == "page")
            EmitOwn(u'\n');
        else if (word == "tab")
            EmitOwn(u'\t');
        else if (word == "b")
            f.Bold = on;
        else if (word == "i")
            f.Italic = on;
        else if (word == "ul")
            f.Underline = on;
        else if (word == "ulnone")
            f.Underline = false;
        else if (word == "fs")
            f.HalfPoints = int(std::clamp(parameter, 0L, 3276L));
        else if (word == "plain")
            f = TTextRun{};
        else if (word == "u")
            UnicodeCharacter(parameter);
        else if (word == "uc")
            m_state.unicodeFallback = int(std::clamp(parameter, 0L, 10L));
        else if (word == "bin")
            m_pos += std::min<qsizetype>(std::max(parameter, 0L), m_bytes.size() - m_pos);
        else if (std::find(kSkippedDestinations.begin(), kSkippedDestinations.end(), word) != kSkippedDestinations.end())
            m_state.skip = true;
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
        if (m_state.skip)
            return;
        if (!m_state.format.SameFormat(m_runFormat)) {
            Flush();
            m_runFormat = m_state.format;
        }
        m_pending += c;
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

    const QByteArray m_bytes;
    qsizetype m_pos = 0;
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
    QByteArray words = "\\plain";
    if (run.Bold)
        words += "\\b";
    if (run.Italic)
        words += "\\i";
    if (run.Underline)
        words += "\\ul";
    if (run.HalfPoints > 0)
        words += "\\fs" + QByteArray::number(run.HalfPoints);
    return words + ' ';
}

QByteArray Escaped(const QString& text)
{
    QByteArray out;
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
        } else if (u >= 0x20 && u < 0x7F) {
            out += char(u);
        } else if (const QByteArray byte = Cp1252::Encode(QString(c)); byte != "?" && u >= 0x20) {
            out += "\\'" + QByteArray::number(uchar(byte[0]), 16).rightJustified(2, '0');
        } else if (u >= 0x20) {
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
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\r\n{\\fonttbl{\\f0\\fmodern\\fcharset0 ";
    out += Escaped(text.FontFamily) + ";}}\r\n\\f0";
    for (const TTextRun& run : text.Runs)
        out += ControlWords(run) + Escaped(run.Text);
    out += "}\r\n";
    return out;
}

}  // namespace Rtf
