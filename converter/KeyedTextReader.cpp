#include "converter/KeyedTextReader.h"

#include "converter/ConverterInput.h"
#include "platform/Interaction.h"

#include <vector>

namespace {

bool IsKeyedBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool IsRecordNumberStart(QChar c, bool dashToo)
{
    return (c >= u'1' && c <= u'9') || (dashToo && c == u'-');
}

// Walks the text one record and one field at a time. A "#" that ends the text
// makes the input invalid wherever it stands.
class KeyedScanner {
public:
    enum class Step { Found, End, Invalid };

    explicit KeyedScanner(QStringView text) : m_text(text) {}

    qsizetype Position() const { return m_at; }

    // Moves past the next record marker: "#" and a digit 1-9, or "-" when
    // dashToo. End when no marker follows.
    Step NextRecord(bool dashToo)
    {
        while (true) {
            m_at = m_text.indexOf(u'#', m_at);
            if (m_at < 0) {
                m_at = m_text.size();
                return Step::End;
            }
            if (m_at + 1 == m_text.size())
                return Step::Invalid;
            const bool marker = IsRecordNumberStart(m_text[m_at + 1], dashToo);
            m_at += 2;
            if (marker)
                return Step::Found;
        }
    }

    // The next field of the record begun; End when the record is complete.
    Step NextField(QStringView& name, QStringView& value)
    {
        const qsizetype equals = SeekEquals(name);
        if (equals == kInvalid)
            return Step::Invalid;
        if (equals == kNone) {
            m_at = m_text.size();
            return Step::End;
        }
        m_at = equals + 1;
        SkipBlanks();
        const qsizetype valueStart = m_at;
        while (m_at < m_text.size() && !IsKeyedBlank(m_text[m_at]))
            ++m_at;
        value = m_text.sliced(valueStart, m_at - valueStart);
        return Step::Found;
    }

    // Hands each field of the record begun to visit(name, value); End once
    // the record is complete, Invalid when it is cut.
    template <typename Visit>
    Step Fields(Visit visit)
    {
        QStringView name;
        QStringView value;
        Step step = NextField(name, value);
        while (step == Step::Found) {
            visit(name, value);
            step = AfterField();
            if (step == Step::Found)
                step = NextField(name, value);
        }
        return step;
    }

    // After a field: whether the record goes on with another field.
    Step AfterField()
    {
        SkipBlanks();
        if (m_at == m_text.size())
            return Step::End;
        if (m_text[m_at] != u'#')
            return Step::Found;
        if (m_at + 1 == m_text.size())
            return Step::Invalid;
        return m_text[m_at + 1] == u'L' ? Step::Found : Step::End;
    }

private:
    static constexpr qsizetype kNone = -1;
    static constexpr qsizetype kInvalid = -2;

    void SkipBlanks()
    {
        while (m_at < m_text.size() && IsKeyedBlank(m_text[m_at]))
            ++m_at;
    }

    // The position of the next "=", the name being the last word before it;
    // kNone at the end of the text, kInvalid at a record marker.
    qsizetype SeekEquals(QStringView& name) const
    {
        qsizetype wordStart = m_at;
        qsizetype wordEnd = m_at;
        for (qsizetype i = m_at; i < m_text.size(); ++i) {
            const QChar c = m_text[i];
            if (c == u'=') {
                name = m_text.sliced(wordStart, wordEnd - wordStart);
                return i;
            }
            if (c == u'#' && (i + 1 == m_text.size() || IsRecordNumberStart(m_text[i + 1], true)))
                return kInvalid;
            if (IsKeyedBlank(c))
                continue;
            if (i == m_at || IsKeyedBlank(m_text[i - 1]))
                wordStart = i;
            wordEnd = i + 1;
        }
        return kNone;
    }

    QStringView m_text;
    qsizetype m_at = 0;
};

// The text with every line end as one LF.
QString WithLineFeeds(QStringView text)
{
    QString result = text.toString();
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(u'\r', u'\n');
    return result;
}

QStringView WithoutPercent(QStringView value)
{
    return value.endsWith(u'%') ? value.chopped(1) : value;
}

bool Refuse(Interaction& ui)
{
    ui.ShowMessage(InvalidFileText());
    return false;
}

}  // namespace

std::optional<KeyedColumns> ReadKeyedText(QStringView text, Interaction& ui)
{
    KeyedScanner scanner(text);
    if (scanner.NextRecord(false) != KeyedScanner::Step::Found) {
        Refuse(ui);
        return std::nullopt;
    }
    const qsizetype recordStart = scanner.Position() - 2;
    KeyedColumns columns;
    const KeyedScanner::Step step = scanner.Fields([&](QStringView name, QStringView value) {
        if (columns.fieldNames.size() < kMaxInputColumns) {
            columns.fieldNames.append(name.toString());
            columns.columnTexts.append(QStringLiteral("%1 = %2").arg(name, value));
        }
    });
    if (step == KeyedScanner::Step::Invalid || columns.fieldNames.isEmpty()) {
        Refuse(ui);
        return std::nullopt;
    }
    columns.memo = WithLineFeeds(text.sliced(recordStart, scanner.Position() - recordStart));
    return columns;
}

bool ReadKeyedRecords(QStringView text, Interaction& ui, const KeyedRecordVisitor& onRecord)
{
    KeyedScanner scanner(text);
    std::vector<QStringView> values;
    values.reserve(kMaxInputColumns);
    while (true) {
        const KeyedScanner::Step record = scanner.NextRecord(true);
        if (record == KeyedScanner::Step::End)
            return true;
        if (record == KeyedScanner::Step::Invalid)
            return Refuse(ui);
        values.clear();
        const KeyedScanner::Step step = scanner.Fields([&](QStringView, QStringView value) {
            if (values.size() < std::size_t(kMaxInputColumns))
                values.push_back(WithoutPercent(value));
        });
        if (step == KeyedScanner::Step::Invalid)
            return Refuse(ui);
        onRecord(values);
    }
}
