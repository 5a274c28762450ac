#pragma once

#include <cstddef>
#include <cstdint>

// The converter's CSV file: its columns listed and mapped by the header, then
// " Create" with every kind of field mapped. One mapping and one data set
// serve every input. Returns 0; a column list out of bounds, a line without
// its record or an image that does not hold the records aborts.
int FuzzLedgrinCsv(const uint8_t* data, std::size_t size);
// The converter's keyed text, listed, mapped and converted the same way.
int FuzzLedgrinKeyed(const uint8_t* data, std::size_t size);
// A map profile applied to the converter's mapping and saved again, which
// must give back the codes it set.
int FuzzMapProfile(const uint8_t* data, std::size_t size);
