#pragma once

// A property a fuzz target asserts: a broken one stops the run at once, so
// libFuzzer keeps the input that broke it (assert would vanish in release).
#include <cstdlib>

inline void Check(bool Condition) {
  if (!Condition) std::abort();
}
