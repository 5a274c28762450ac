#pragma once

#include <cstddef>
#include <cstdint>

// Reads bytes as a data file, writes the data set back and reads that again:
// nothing may crash, and the second image must equal the first one written.
// Returns 0; a broken round trip aborts.
int FuzzDataFile(const uint8_t* data, std::size_t size);
