#pragma once
// The C++ runtime's thread primitives, replaced in a library that is loaded and freed over and over
// (RuntimeThreads.cpp, the target runtime_threads of runtime/CMakeLists.txt): the runtime's
// own make kernel objects and thread-local keys that outlive the library.
namespace runtime_threads {

// Gives back what the runtime would keep past the library: its thread-local keys, the lock of its
// frame table (32-bit builds) and the memory it keeps for its whole life (the emergency pool for
// exceptions, taken from the process's C heap), in that order. Call it when the library is freed
// while the process goes on, once nothing of it runs any more.
void releaseOnUnload();

}  // namespace runtime_threads
