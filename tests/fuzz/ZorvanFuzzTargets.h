#pragma once

#include <cstddef>
#include <cstdint>

// The current-generation readers on arbitrary bytes, each followed by the
// rebuild of the file image, which must hold exactly the rows read. One data
// set serves every input. Return 0; a broken image aborts.

// The bytes as a block dump (".vmn").
int FuzzZorvanDump(const uint8_t* data, std::size_t size);
// The bytes as a raw transfer file (".qnt").
int FuzzZorvanQnt(const uint8_t* data, std::size_t size);
// The first byte chooses the instrument version (1, 2 or 3); the rest are
// records of that version's layout, each behind its 4-byte date word.
int FuzzZorvanRecords(const uint8_t* data, std::size_t size);
