#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>
#include <span>

class Interaction;

// The '#'-keyed text of the instruments: a record begins with "#" and its
// number ("#1" to "#9..."; " Create" also takes "#-"), and holds fields
// "name = value". "#" before "L" belongs to a name such as "#Lvl". Field k of
// every record is input column k.

// The first record of a keyed text as the column list shows it.
struct KeyedColumns {
    // For each field (at most kMaxInputColumns): "name = value", and its name.
    QStringList columnTexts;
    QStringList fieldNames;
    // The first record as it stands in the text.
    QString memo;
};

// Lists the fields of the first record; input without a record, or whose
// record marker stands where a field name is sought, or that ends right after
// "#", is told to the user ("Invalid file") and gives nothing.
std::optional<KeyedColumns> ReadKeyedText(QStringView text, Interaction& ui);

// Calls onRecord with the values of each record in turn, a final "%" taken
// off each value (fields past kMaxInputColumns are left out). Returns false,
// after telling the user, on input that ReadKeyedText refuses; records passed
// on before that are then not to be used.
using KeyedRecordVisitor = std::function<void(std::span<const QStringView> values)>;
bool ReadKeyedRecords(QStringView text, Interaction& ui, const KeyedRecordVisitor& onRecord);
