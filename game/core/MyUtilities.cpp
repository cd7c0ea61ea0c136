/*
 * Polls the condition, pausing the coroutine between tests without blocking.
 */
#include "game/core/MyUtilities.h"

engine::Task<> MyUtilities::WaitUntilAsync(std::function<bool()> condition) {
  while (!condition()) co_await engine::Delay{1000};
}
