#pragma once

#include <cstddef>
#include <cstdint>

// The current-generation download against an instrument whose every byte
// comes from the input: the first byte's low bit chooses the link with a
// link text, the rest is what the instrument sends; the link goes down when
// it is used up. Nothing may hang or over-read, and the rows kept must have
// come whole from the input. One data set serves every input. Returns 0.
int FuzzZorvanDownload(const uint8_t* data, std::size_t size);
