#pragma once

#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Task.h"

class MyUtilities {
 public:
  // Completes once `condition` has been seen true, testing it now and then once a second of real time.
  // It belongs to whoever awaits it: when that owner is destroyed (its scene unloaded), the polling stops
  // without testing the condition again, so it never reads destroyed objects.
  static engine::Task<> WaitUntilAsync(std::function<bool()> condition);

  // Fisher-Yates from the end, with the engine's generator.
  template <class T>
  static void RandomizeArray(std::span<T> array) {
    for (size_t i = array.size(); i-- > 1;) {
      const size_t j = static_cast<size_t>(engine::Random::Get().Range(0, static_cast<int>(i) + 1));
      std::swap(array[i], array[j]);
    }
  }
  template <class T>
  static void RandomizeArray(std::vector<T>& array) {
    RandomizeArray(std::span<T>(array));
  }
};
