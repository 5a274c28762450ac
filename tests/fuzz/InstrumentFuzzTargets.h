#pragma once

#include <cstddef>
#include <cstdint>

// The small instruments' decoders on arbitrary bytes. Each keeps one data set
// across inputs; nothing may crash, and a broken round trip aborts. All
// return 0.

// The ten-channel receiver's dump, then the native image it built read back.
int FuzzTavik10Dump(const uint8_t* data, std::size_t size);
// A small meter's image: load, save, reload and save again (the two images
// equal), a head rewrite that keeps every record, and the printout.
int FuzzTikoImage(const uint8_t* data, std::size_t size);
int FuzzTiko1_1Image(const uint8_t* data, std::size_t size);
// The Mx4 transfer, then the native image it saves read back.
int FuzzMx4Transfer(const uint8_t* data, std::size_t size);
