# 64-bit Windows with mingw-w64: a test build of the same sources, run under wine64 (what ships is 32-bit).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
