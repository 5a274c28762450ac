#pragma once

#include "converter/ColumnMapping.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <span>

class ConverterDataSet;
class Interaction;
struct CsvColumns;

// What a conversion made of its input.
struct ConversionCounts {
    int records = 0;
    // Mapped fields with text that is no number; each was stored as 0.
    int unreadNumbers = 0;
};

// " Create": the records of the input in the data set and its file image in
// FStream. Every record gets the array code, its number and the mapped fields
// of its line or record; the records of an earlier conversion go first. Past
// the data set's 64000 records the rest is left out, with the data set's
// warning. The image carries the Cole-Cole block when a mapped Cole-Cole value
// is not 0. Messages go through the data set's services.

// Every line from the first data line on makes a record, blank lines too.
ConversionCounts CreateFromCsv(ConverterDataSet& data, const CsvColumns& csv, const TColumnMap& map, int arrayCode);

// Keyed text is converted only after a Yes when the array chosen is the mixed
// one; any other array needs no question.
bool ConfirmKeyedConversion(int arrayCode, Interaction& ui);

// Every record of the keyed text makes one; only the codes up to zN apply.
// Nothing when the text is refused, and the data set's records are then not
// to be written.
std::optional<ConversionCounts> CreateFromKeyedText(ConverterDataSet& data, QStringView text, const TColumnMap& map,
                                                    int arrayCode);

// Saves the file image whole (atomically) and tells how many fields were not
// numbers. Throws FileError when it cannot be written.
void SaveConversion(const ConverterDataSet& data, const ConversionCounts& counts, const QString& path);
