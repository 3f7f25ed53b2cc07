#pragma once

#include <stdexcept>

namespace sysdata {

// A number typed into a dump dialog is not one, or is out of its range.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace sysdata
