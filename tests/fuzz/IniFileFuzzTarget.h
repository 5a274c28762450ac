#pragma once

#include <cstddef>
#include <cstdint>

// Parses the bytes as a settings file and reads a few names through every
// typed read; returns 0.
int FuzzIniFile(const uint8_t* data, std::size_t size);
