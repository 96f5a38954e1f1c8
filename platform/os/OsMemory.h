#pragma once

#include <cstdint>

// The memory the running process holds in physical pages now, in bytes; 0 when the system does
// not tell.
std::uint64_t osResidentMemory();
