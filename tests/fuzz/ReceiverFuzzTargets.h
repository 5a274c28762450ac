#pragma once

#include <cstddef>
#include <cstdint>

// The receiver and V9 families' readers of outside bytes. Each reads the bytes
// as its data file image, writes it back (mode 2), reads and writes that again
// (the second image must equal the first written) and reports it; the ".k3r"
// target appends the bytes as a raw transfer first. One data set per class is
// reused across inputs. Returns 0; a broken round trip aborts.
int FuzzTavik6(const uint8_t* data, std::size_t size);
int FuzzTavik6_20(const uint8_t* data, std::size_t size);
int FuzzKytralV9(const uint8_t* data, std::size_t size);
int FuzzK3r(const uint8_t* data, std::size_t size);
