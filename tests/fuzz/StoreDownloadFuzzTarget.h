#pragma once

#include <cstddef>
#include <cstdint>

// The store-by-store download against an instrument whose every byte comes
// from the input: the first byte picks the family (ten- or twenty-window
// receiver, V9 meter) and the first store kept, the second the array mask;
// the rest is what the instrument sends, and the link goes down when it is
// used up. Nothing may over-read or hang, and only whole stores are kept.
// Returns 0.
int FuzzStoreDownload(const uint8_t* data, std::size_t size);
