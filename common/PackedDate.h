#pragma once

#include <cstdint>

// The instruments' 32-bit date word: year - 1990 (bits 25-31), month (21-24),
// day (16-20), hour (11-15), minute (5-10), seconds / 2 (0-4).

// Seconds are dropped. Throws DateTime::DateTimeError when a field is out of
// range (an empty word has month 0).
double PackedDateToDateTime(uint32_t packed);
// The empty date 0.0 gives the empty word 0. Throws DateTime::DateTimeError
// for a value that is not a date.
uint32_t DateTimeToPackedDate(double dateTime);
// The same for words and values from instruments and files, which may hold no
// date: a word that is not a date gives the empty date 0.0, and a value that
// is not a date the empty word 0.
double PackedDateToDateTimeOrEmpty(uint32_t packed);
uint32_t DateTimeToPackedDateOrEmpty(double dateTime);
double SecondsSince1990ToDateTime(int32_t seconds);
