#include "platform/StringList.h"


#include <algorithm>
#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char* name;
    QString text;
    QStringList expected;
};

}  // namespace

TEST(StringList, SplitsLinesAtEveryKindOfBreak)
{
    const SplitCase cases[] = {
        {"CR LF", QStringLiteral("a\r\nb\r\n"), {"a", "b"}},
        {"LF", QStringLiteral("a\nb"), {"a", "b"}},
        {"CR", QStringLiteral("a\rb\r"), {"a", "b"}},
        {"mixed, empty lines kept", QStringLiteral("a\r\n\nb\r\rc"), {"a", "", "b", "", "c"}},
        {"LF CR is two breaks", QStringLiteral("a\n\rb"), {"a", "", "b"}},
        {"empty text", QString(), {}},
        {"one break", QStringLiteral("\r\n"), {""}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StringList::SplitLines(c.text), c.expected);
        // 8-bit text splits the same way, appended after what the list holds.
        QStringList appended{QStringLiteral("first")};
        StringList::AppendCp1252Lines(appended, c.text.toLatin1());
        EXPECT_EQ(appended, QStringList{QStringLiteral("first")} + c.expected);
        // And handed over one at a time, until the visitor stops.
        QStringList visited;
        StringList::ForEachCp1252Line(c.text.toLatin1(), [&](const QString& line) {
            visited.append(line);
            return true;
        });
        EXPECT_EQ(visited, c.expected);
        int calls = 0;
        StringList::ForEachCp1252Line(c.text.toLatin1(), [&](const QString&) { return ++calls < 2; });
        EXPECT_EQ(calls, std::min<int>(2, int(c.expected.size())));
    }
}

TEST(StringList, SplitsCommaText)
{
    const SplitCase cases[] = {
        {"commas", QStringLiteral("1,0.5,-2"), {"1", "0.5", "-2"}},
        {"blanks around commas belong to them", QStringLiteral("  1 , 2 ,\t3  "), {"1", "2", "3"}},
        {"unquoted blanks separate", QStringLiteral("node 1,2"), {"node", "1", "2"}},
        {"quotes group", QStringLiteral("\"node 1, west\",2"), {"node 1, west", "2"}},
        {"doubled quote inside quotes", QStringLiteral("\"a\"\"b\",c"), {"a\"b", "c"}},
        {"text after a closing quote starts a field", QStringLiteral("\"a\"b"), {"a", "b"}},
        {"unclosed quote runs to the end", QStringLiteral("\"a,b"), {"a,b"}},
        {"empty fields between commas", QStringLiteral("a,,b"), {"a", "", "b"}},
        {"leading comma", QStringLiteral(",a"), {"", "a"}},
        {"trailing comma", QStringLiteral("a,"), {"a", ""}},
        {"trailing comma and blank", QStringLiteral("a, "), {"a", ""}},
        {"empty quoted field", QStringLiteral("\"\",a"), {"", "a"}},
        {"blank line", QStringLiteral("   "), {}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StringList::SplitCommaText(c.text), c.expected);
    }
}
