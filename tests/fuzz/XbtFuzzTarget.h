#pragma once

#include <cstddef>
#include <cstdint>

// The host's side of a block transfer against an instrument whose every byte
// comes from the input: the first byte picks the framing (A, B or C), the
// rest is what the instrument sends; the link goes down when it is used up.
// Nothing may over-read or hang. Returns 0.
int FuzzXbtTransfer(const uint8_t* data, std::size_t size);
