#pragma once
#include "../Libraries.h"

namespace platform::win32 {

// Loads every outside library by one rule (see Libraries), resolves its typed entry table and calls
// its entry points through the call frame: stdcall and cdecl libraries both work, the floating-point
// control state is kept, and the library works on slack copies of every area it is handed.
class Win32Libraries : public Libraries {
public:
    std::unique_ptr<CtApiLibrary> loadCtApi(const std::string& name) override;
    std::unique_ptr<ZkaLibrary> loadZka(const std::string& path) override;
};

}  // namespace platform::win32
