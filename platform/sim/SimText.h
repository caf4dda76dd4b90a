#pragma once
#include <string>

#include "platform/TextCase.h"

namespace platform::sim {

// Windows compares names without regard to (ASCII) case.
inline std::string foldCase(std::string text) { return platform::lowerCase(std::move(text)); }

}  // namespace platform::sim
