// Linked into what ships, in place of the C++ runtime's verbose terminate handler: that one prints
// the escaping exception's demangled type name and brings the whole name demangler along (some
// 46 KB). Our programs catch everything in WinMain and have no console to print to, so ending at
// once is all a terminate can do for them.
#include <cstdlib>

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}
