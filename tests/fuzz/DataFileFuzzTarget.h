#pragma once

#include <cstddef>
#include <cstdint>

// The first four bytes choose the paths (Long Spacing, the Lintor class, the
// write mode: whole, header rewrite, kept only or a range of slots, and an
// image repeated past 64000 records); the rest is read as a data file and
// written back, and that image is read and written again: nothing may crash,
// and the second image must equal the first. Returns 0; a broken round trip
// aborts.
int FuzzDataFile(const uint8_t* data, std::size_t size);
