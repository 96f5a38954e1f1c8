#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

// Room for `n` bytes after the last of `blocks`, or at the start of a new one. Blocks grow with what
// they hold, so small sets stay small; `cap` bounds the unused tail of the last block.
inline char* allocateInBlocks(std::vector<std::unique_ptr<char[]>>& blocks, std::size_t& used, std::size_t& size,
                              std::size_t& allocated, std::size_t n, std::size_t cap)
{
    if (blocks.empty() || n > size - used) {
        size = std::max<std::size_t>(n, std::clamp<std::size_t>(allocated, 4096, cap));
        blocks.emplace_back(new char[size]);
        used = 0;
        allocated += size;
    }
    char* p = blocks.back().get() + used;
    used += n;
    return p;
}
