#pragma once
// The benchmarks' sample text: Russian and Latin words, some mistyped in the other layout,
// drawn in a fixed pseudo-random order so that every run measures the same bytes.

#include <random>
#include <string>

class MixedWords {
  public:
    // The next word, in code page 1251.
    std::string NextWord();
    // True one time in ten.
    bool OneInTen();
    // What follows a word: CR LF one time in ten, else a space.
    const char* Separator();

  private:
    std::mt19937 FRandom{7};
};
