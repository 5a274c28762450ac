/*
 * Checks, through one table, which keys AcceptNumberKey lets into a number box at a given caret
 * position, under both the Plain and the NoLeadingPoint rules. Each row runs both rules against
 * the same text, caret and key, so the two expected flags sit side by side. The rows where the
 * flags differ show what NoLeadingPoint refuses: a point typed before any digit, whether the text
 * is empty, the caret is at 0, or the caret sits just after a lone minus sign.
 */
#include "processing/NumberKeys.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

struct KeyCase {
    const char* text;
    int caret;
    char16_t key;
    bool plain;
    bool noLeadingPoint;
};

// gtest prints this when a row fails, naming the text, the caret and the key as a number, which
// keeps control keys such as escape readable.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << '"' << c.text << "\" caret " << c.caret << " key " << int(c.key);
}

class NumberKeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(NumberKeyTable, AcceptsOnlyTheCharactersOfANumber)
{
    const KeyCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(AcceptNumberKey(text, c.caret, QChar(c.key), NumberKeyRule::Plain), c.plain);
    EXPECT_EQ(AcceptNumberKey(text, c.caret, QChar(c.key), NumberKeyRule::NoLeadingPoint), c.noLeadingPoint);
}

// Carriage return and backspace pass under both rules, while escape at caret 0 is refused by both.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberKeyTable,
    ::testing::Values(
        KeyCase{"12", 2, u'3', true, true},
        KeyCase{"", 0, u'0', true, true},
        KeyCase{"12", 2, u'a', false, false},
        KeyCase{"12", 2, u' ', false, false},
        KeyCase{"12", 1, u',', false, false},
        KeyCase{"12", 2, u'e', false, false},
        KeyCase{"1.2", 3, u'.', false, false},
        KeyCase{"12", 1, u'.', true, true},
        KeyCase{"-1", 2, u'.', true, true},
        KeyCase{"", 0, u'.', true, false},
        KeyCase{"12", 0, u'.', true, false},
        KeyCase{"-", 1, u'.', true, false},
        KeyCase{"-12", 1, u'.', true, false},
        KeyCase{"", 0, u'-', true, true},
        KeyCase{"12", 0, u'-', true, true},
        KeyCase{"1", 1, u'-', false, false},
        KeyCase{"-1", 0, u'-', false, false},
        KeyCase{"1.5", 3, u'\r', true, true},
        KeyCase{"-", 1, u'\b', true, true},
        KeyCase{"1.5", 0, u'\x1b', false, false}));

}  // namespace
