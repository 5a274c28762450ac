#pragma once

#include <cstddef>
#include <cstdint>

// A sequence file and a ".k3m" transfer, both from the input: the first two
// bytes (little-endian) give the length of the sequence file that follows,
// the rest is the transfer. Every data file is converted with that sequence
// file and every save cancelled; the rebuilt image must hold exactly the
// records shown. One data set serves every input. Returns 0; a broken image
// aborts.
int FuzzK3m(const uint8_t* data, std::size_t size);
