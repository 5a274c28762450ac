#pragma once

#include <cstddef>

// Asks the system to back a large block of memory, not yet written, with huge
// pages where it can. A block of tens of megabytes (a file image, the record
// block of a full data set) is otherwise first touched 4 KiB at a time, a page
// fault each, which on some machines, virtual ones above all, costs more than
// filling the block. Only whole huge pages inside the block are affected;
// small blocks, and systems without the advice, are left as they are.
void AdviseLargeBlock(void* data, std::size_t bytes);
