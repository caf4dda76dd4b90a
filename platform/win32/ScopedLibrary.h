#pragma once
// Moved into the one family of owners.
#include "Scoped.h"
