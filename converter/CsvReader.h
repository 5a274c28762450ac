#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class Interaction;

// The separator of one CSV line: ";" when the line holds one, else TAB when it
// holds one, else ",". A line of the first two kinds keeps its commas inside
// its fields, where they are decimal commas.
QChar CsvSeparator(const QString& line);

// The fields of one CSV line, split at its separator. A blank next to the
// separator, or with only blanks after it, is dropped; every other blank
// becomes the no-break space U+00A0, the form the header aliases are written
// in. A field in double quotes may hold the separator.
QStringList SplitCsvLine(const QString& line);
// The same with the line's separator already found.
QStringList SplitCsvLine(const QString& line, QChar separator);

// Whether a field begins with a decimal number, read with a point whatever the
// regional settings: "2.5", "-1e3", ".5" and "12 m" do, "m", "-" and "." do not.
bool BeginsWithNumber(QStringView field);

// A CSV file as read when it is opened: its lines, where the data begin and
// which fields are the input columns.
struct CsvColumns {
    QStringList lines;
    // Field 1 of the header line is "El-array": a column that is never mapped.
    bool elArray = false;
    // The first line with a number in a field after field 0.
    int firstDataLine = 0;
    // The fields of the first data line, the leading ones included.
    int fieldCount = 0;
    // For each input column (at most kMaxInputColumns): its field on the
    // first data line, and its field on the header line (empty without one).
    QStringList columnTexts;
    QStringList fieldNames;
    // The lines up to and including the first data line, as read.
    QString memo;

    // The field of a line that holds input column 0.
    int FirstColumnField() const { return elArray ? 2 : 1; }
};

// Reads the lines of a CSV file and lists its columns; input without a data
// line is told to the user and gives nothing.
std::optional<CsvColumns> ReadCsvColumns(const QByteArray& bytes, Interaction& ui);
