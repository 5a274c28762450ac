#pragma once

#include <cstddef>
#include <cstdint>

// The converter's CSV file: its columns listed and mapped by the header, and
// every data line split as " Create" splits it. One mapping serves every
// input. Returns 0; a column list out of bounds aborts.
int FuzzLedgrinCsv(const uint8_t* data, std::size_t size);
// The converter's keyed text: the first record listed and mapped, and every
// record's values read. Returns 0; a listing out of bounds aborts.
int FuzzLedgrinKeyed(const uint8_t* data, std::size_t size);
