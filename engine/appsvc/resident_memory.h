#pragma once
// The process's resident memory, for the soak's and the benchmarks' growth
// figures.

namespace nw {

// Resident memory in KiB; 0 where the platform does not say (the browser).
long resident_kib();

}  // namespace nw
