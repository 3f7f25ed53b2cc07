#pragma once

#include <exception>
#include <string>

namespace testutil {

// The message of the exception of type E (by default any standard exception)
// that action raises; empty when it raises none.
template <typename E = std::exception, typename Action>
std::string ErrorOf(const Action& action) {
  try {
    action();
  } catch (const E& e) {
    return e.what();
  }
  return {};
}

}  // namespace testutil
