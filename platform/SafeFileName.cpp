/*
 * Turns text from data into a file name that stays inside its folder, or tells whether it already
 * is one.
 */
#include "platform/SafeFileName.h"

QString SafeFileName(const QString& name)
{
    QString safe = name;
    // An empty name stays empty; ".." becomes "_", while "./." becomes "._." because the check
    // sees the replaced slash.
    bool onlyDots = !safe.isEmpty();
    for (QChar& c : safe) {
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            c = u'_';
        onlyDots = onlyDots && c == u'.';
    }
    return onlyDots ? QStringLiteral("_") : safe;
}

bool IsPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || QStringView(u"/\\<>:\"|?*").contains(c))
            return false;
    }
    return true;
}
