/*
 * Tests the node box, six from/to texts for x, y and z. NodeBoxValues builds the choice lists and
 * starting texts from node coordinates, ReadNodeBox turns the texts into floats, and
 * NodeBoxProblem returns the first message for texts that cannot form a box.
 */
#include "processing/NodeBox.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/RegionalText.h"

#include <gtest/gtest.h>

namespace {

TEST(NodeBox, EachAxisListsItsDistinctTextsInListOrder)
{
    // The lists are sorted as text ("10" before "2"), and each axis keeps one copy of each value.
    // Both the from and to texts start at the first item of each axis list. An empty node list
    // leaves all six texts empty.
    const TNodeBoxValues values = NodeBoxValues({{0, 5, 1}, {2, 5, 1}, {10, -1, 1}, {2, 5, double(12.4f)}});
    EXPECT_EQ(values.lists[0], (QStringList{"0", "10", "2"}));
    EXPECT_EQ(values.lists[1], (QStringList{"-1", "5"}));
    EXPECT_EQ(values.lists[2], Regional(QStringList{"1", "12.3999996185303"}));
    EXPECT_EQ(values.texts, (std::array<QString, 6>{"0", "-1", "1", "0", "-1", "1"}));

    const TNodeBoxValues empty = NodeBoxValues({});
    for (const QString& text : empty.texts)
        EXPECT_TRUE(text.isEmpty());
}

TEST(NodeBox, AShownTextReadsBackAsTheSameFloat)
{
    const TNodeBoxValues values = NodeBoxValues({{double(12.4f), 0, 0}});
    const TNodeBox box = ReadNodeBox(values.texts);
    // The float 12.4 is shown with full double digits, so reading the text back gives the
    // identical float.
    EXPECT_EQ(box.xFrom, 12.4f);
    EXPECT_EQ(box.xTo, 12.4f);
}

TEST(NodeBox, ProblemsAreNamedAfterNodeLocationMustBe)
{
    struct Case {
        std::array<QString, 6> texts;
        std::optional<QString> problem;
    };
    // The text order is xFrom, yFrom, zFrom, xTo, yTo, zTo. An unreadable text is quoted in the
    // message, and that includes an empty one.
    const Case cases[] = {
        {{"0", "0", "0", "10", "0", "0"}, std::nullopt},
        {{"2", "0", "0", "0", "0", "0"}, QStringLiteral("Xfrom > Xto")},
        {{"0", "1", "0", "0", "0", "0"}, QStringLiteral("Yfrom > Yto")},
        {{"0", "0", "-1", "0", "0", "-2"}, QStringLiteral("Zfrom > Zto")},
        {{"0", "abc", "0", "0", "0", "0"}, QStringLiteral("\"abc\" is not a valid number")},
        {{"", "", "", "", "", ""}, QStringLiteral("\"\" is not a valid number")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NodeBoxProblem(c.texts), c.problem);
}

}  // namespace
