#pragma once
#include <cstddef>
#include <functional>

namespace sodrava::compare {

// Calls `work` for 0..count-1 on up to `threads` threads (0: the machine's cores, at most 8), the
// calling one among them. After an error no step starts; the first error is thrown again.
void InParallel(std::size_t count, const std::function<void(std::size_t)>& work,
                std::size_t threads = 0);

}  // namespace sodrava::compare
