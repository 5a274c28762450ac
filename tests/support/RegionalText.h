#pragma once

#include "platform/NumberFormat.h"

#include <QString>
#include <QStringList>

// A number text written with a point, as the user's regional settings write it.
inline QString Regional(const QString& text)
{
    return QString(text).replace(QLatin1Char('.'), NumberSeparators::Regional().decimal);
}

inline QString Regional(const char* text)
{
    return Regional(QString::fromLatin1(text));
}

inline QStringList Regional(const QStringList& texts)
{
    QStringList regional;
    for (const QString& text : texts)
        regional << Regional(text);
    return regional;
}
