// Seeded random driver for the fuzz target, used where libFuzzer is not available: feeds every
// file of the seed folder, then random inputs (random lengths, and mutations of the seeds) for the
// given number of seconds.
// Usage: params_fuzz_loop [seconds] [seed] [seed folder]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? atof(argv[1]) : 3.0;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(atoi(argv[2])) : 1u;
  std::mt19937 rng(seed);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::vector<std::vector<uint8_t>> seeds;
  if (argc > 3) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(argv[3], error)) {
      std::ifstream file(entry.path(), std::ios::binary);
      seeds.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
  }
  unsigned long runs = 0;
  for (auto& seed : seeds) {
    LLVMFuzzerTestOneInput(seed.data(), seed.size());
    runs++;
  }
  std::vector<uint8_t> input;
  while (std::chrono::steady_clock::now() < end) {
    for (int batch = 0; batch < 256; batch++, runs++) {
      if (!seeds.empty() && rng() % 2 == 0) {
        // A seed with a few bytes changed.
        input = seeds[rng() % seeds.size()];
        for (int n = rng() % 4; n >= 0 && !input.empty(); n--)
          input[rng() % input.size()] = static_cast<uint8_t>(rng());
      } else {
        const size_t len = rng() % 4 == 0 ? rng() % 5000 : rng() % 64;
        input.resize(len);
        for (auto& b : input) b = static_cast<uint8_t>(rng());
      }
      LLVMFuzzerTestOneInput(input.data(), input.size());
    }
  }
  printf("params_fuzz_loop: %lu inputs, seed %u, no fault\n", runs, seed);
  return 0;
}
