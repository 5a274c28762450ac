#pragma once

#include <cstdint>

// The instruments' 32-bit date word: year - 1990 (bits 25-31), month (21-24),
// day (16-20), hour (11-15), minute (5-10), seconds / 2 (0-4).

// Seconds are dropped. Throws DateTime::DateTimeError when a field is out of
// range (an empty word has month 0).
double PackedDateToDateTime(uint32_t packed);
// The same for words that may hold no date (an empty store, a meter that never
// set its clock): 0, the empty date, when a field is out of range.
double PackedDateToDateTimeOrZero(uint32_t packed);
// The empty date 0.0 gives the empty word 0. Throws DateTime::DateTimeError
// for a value that is not a date.
uint32_t DateTimeToPackedDate(double dateTime);
// The same for values that may hold no date: the empty word 0 for a value
// that is not a date.
uint32_t DateTimeToPackedDateOrZero(double dateTime);
double SecondsSince1990ToDateTime(int32_t seconds);
