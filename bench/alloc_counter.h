#pragma once
// Counts heap allocations made between start_counting() and stop_counting()
// by replacing the global operator new for the whole bench binary. Outside a
// counting window the replacement only forwards to malloc.
#include <cstddef>

namespace nwbench {
void start_counting();
// Allocations since start_counting(); counting stops.
size_t stop_counting();
}  // namespace nwbench
