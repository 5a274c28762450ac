#pragma once

#include <QChar>
#include <QStringView>

// Which typed characters a number box lets through: digits, one point and
// one leading minus. Enter and Backspace always pass. The caret is the
// position typing inserts at (the selection start), counted from 0; what a
// selection would replace is not looked at.
enum class NumberKeyRule {
    // The Min and Max boxes of the histograms.
    Plain,
    // The value box of the current dialog: no point at the very start or right
    // after a leading minus either.
    NoLeadingPoint,
};

bool AcceptNumberKey(QStringView text, int caret, QChar key, NumberKeyRule rule);
