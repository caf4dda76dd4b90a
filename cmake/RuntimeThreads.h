#pragma once
// The C++ runtime's thread primitives, replaced in a library that is loaded and freed over and over
// (RuntimeThreads.cpp, added by tk_leaves_nothing_on_unload in cmake/ship-small.cmake): the runtime's
// own make kernel objects and thread-local keys that outlive the library. Call these when the
// library is freed while the process goes on, once nothing of it runs any more.
namespace runtime_threads {

void releaseKeys();
void closeFrameTableLock();
// The memory the runtime keeps for its whole life (the emergency pool for exceptions) is taken from
// the process's C heap, which outlives the library.
void freeRuntimeMemory();

// All three, in that order.
void releaseOnUnload();

}  // namespace runtime_threads
