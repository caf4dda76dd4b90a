#pragma once
// The installation check tool speaks the shared English/German texts.
#include "common/Language.h"

namespace probe {

using tk::format;
using tk::Language;
using tk::MessagePair;
using tk::Text;

}  // namespace probe
