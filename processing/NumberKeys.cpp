/*
 * Decides, key by key, whether a number box takes the typed character, judging from the current
 * text and caret alone.
 */
#include "processing/NumberKeys.h"

namespace {

constexpr char16_t Enter = 13;
constexpr char16_t Backspace = 8;

}  // namespace

bool AcceptNumberKey(QStringView text, int caret, QChar key, NumberKeyRule rule)
{
    if (key == QChar(Enter) || key == QChar(Backspace))
        return true;
    const bool point = key == u'.';
    const bool minus = key == u'-';
    if (!point && !minus && !(key >= u'0' && key <= u'9'))
        return false;
    if ((point || minus) && text.contains(key))
        return false;
    if (minus && caret != 0)
        return false;
    if (point && rule == NumberKeyRule::NoLeadingPoint) {
        // With caret 1 after "-", the point is refused, so "-.5" cannot be typed but "-0.5" can.
        if (caret == 0 || (caret == 1 && text.contains(u'-')))
            return false;
    }
    return true;
}
