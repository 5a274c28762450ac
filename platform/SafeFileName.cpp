#include "platform/SafeFileName.h"

QString SafeFileName(const QString& name)
{
    QString safe = name;
    bool onlyDots = !safe.isEmpty();
    for (QChar& c : safe) {
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            c = u'_';
        onlyDots = onlyDots && c == u'.';
    }
    return onlyDots ? QStringLiteral("_") : safe;
}
