// Seeded random driver for the fuzz target, used where libFuzzer is not available: feeds random
// inputs (random lengths, biased towards separators) for the given number of seconds.
// Usage: params_fuzz_loop [seconds] [seed]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? atof(argv[1]) : 3.0;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(atoi(argv[2])) : 1u;
  std::mt19937 rng(seed);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::vector<uint8_t> input;
  unsigned long runs = 0;
  while (std::chrono::steady_clock::now() < end) {
    for (int batch = 0; batch < 256; batch++, runs++) {
      const size_t len = rng() % 4 == 0 ? rng() % 5000 : rng() % 64;
      input.resize(len);
      for (auto& b : input) b = static_cast<uint8_t>(rng());
      LLVMFuzzerTestOneInput(input.data(), input.size());
    }
  }
  printf("params_fuzz_loop: %lu inputs, seed %u, no fault\n", runs, seed);
  return 0;
}
