#pragma once

#include <cstddef>
#include <cstdint>

// Reads the bytes as a rich-text document, writes what was read and reads that
// again: the text must survive the round trip. Returns 0.
int FuzzRtf(const uint8_t* data, std::size_t size);
