#pragma once
// One fuzz target per file. Built by the fuzz preset it is libFuzzer's entry
// point; built into the test suite it is an ordinary function, so every
// input of the seed corpus and every crash ever found (fuzz/corpus/NAME,
// fuzz/regressions/NAME) runs again in each `make test`, sanitizers included.
#include <cstddef>
#include <cstdint>

#ifdef NW_FUZZING
#define NW_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#else
#define NW_FUZZ_TARGET(name) int name##_one_input(const uint8_t* data, size_t size)
#endif
