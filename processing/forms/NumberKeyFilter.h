#pragma once

#include "processing/NumberKeys.h"

#include <QObject>

class QLineEdit;

// Lets only the characters of a number through to a box as the user types
// (AcceptNumberKey). Keys that type nothing (arrows, Delete, shortcuts) pass;
// pasted text is not looked at.
class NumberKeyFilter : public QObject {
public:
    // Filters the box's typing for as long as the box lives.
    static void Install(QLineEdit* box, NumberKeyRule rule);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NumberKeyFilter(NumberKeyRule rule, QObject* parent);

    NumberKeyRule m_rule;
};
