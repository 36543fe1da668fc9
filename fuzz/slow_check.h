#pragma once
// Which inputs take a fuzzer's slow check, a whole run through files: one in `every`, chosen by
// the input's own bytes, so that a finding replays as it was found and the inputs that reach new
// ground in the slow check keep taking it.

#include <cstddef>
#include <cstdint>

namespace fuzz {

inline bool TakesSlowCheck(const std::uint8_t* data, std::size_t size, std::uint32_t every) {
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    return hash % every == 0;
}

} // namespace fuzz
