#pragma once

#include <cstddef>
#include <cstdint>

// The update check's readers of outside bytes: the version file, the release
// manifest, the addresses taken from them and the key text. Returns 0.
int FuzzUpdateFiles(const uint8_t* data, std::size_t size);
