/*
 * Sets up the converter's data set. A full clear also keeps only the first fifteen array names and
 * stamps the comment with the local creation time, while ClearConversion empties only records and
 * Cole-Cole values.
 */
#include "converter/ConverterDataSet.h"

#include "platform/DateTime.h"

#include <QDateTime>
#include <QLocale>

ConverterDataSet::ConverterDataSet()
{
    ConverterDataSet::Clear();
}

void ConverterDataSet::Clear()
{
    TKytralVorlex::Clear();
    // Names past index 14 are dropped, and a shorter list is kept as it is.
    FArrayNames = FArrayNames.mid(0, kArrayCount);
    const QLocale locale = QLocale::system();
    SetCommentText(QStringLiteral("Created at ") +
                   locale.toString(QDateTime::currentDateTime(), DateTime::DateAndLongTimeFormat(locale)));
}

void ConverterDataSet::ClearConversion()
{
    ClearRecords();
    FHasColeCole = 0;
    FColeCole.fill(TColeColeEntry{});
}
