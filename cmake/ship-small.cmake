# Build flags for what ships (TK560Probe.exe, Romgauge.exe, Pinview.dll), for size:
#  - -Os with every function and datum in its own section, and unused sections dropped at link time;
#  - the C++ and GCC runtime of the win32 thread model: the deliverables lock with Win32 calls and
#    start no C++ threads, so the posix threads library that the posix-model runtime drags in is
#    dead weight (the rest of the build keeps the posix compilers: test programs use std::thread);
#  - a terminate handler that aborts without a message, in place of the runtime's verbose one,
#    which pulls in the whole name demangler (WinMain catches everything anyway): runtime_terminate
#    of runtime/.
# Applied to the deliverable targets and to this project's static libraries they link, in the
# Windows builds only; the native build keeps its flags.
#
#   tk_ship_small(<target>)

# The runtime directory of the win32 thread model beside the compiler's own (…/12-posix → …/12-win32).
function(tk_win32_thread_model_runtime out)
  set(dir "")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name
                  OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(libgcc)
    get_filename_component(own ${libgcc} DIRECTORY)
    if(own MATCHES "-posix$")
      string(REGEX REPLACE "-posix$" "-win32" candidate ${own})
      if(EXISTS ${candidate}/libstdc++.a AND EXISTS ${candidate}/libgcc.a)
        set(dir ${candidate})
      endif()
    endif()
  endif()
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

# The same flags for this project's static libraries that `target` links.
function(tk_ship_small_dependencies target)
  get_target_property(deps ${target} LINK_LIBRARIES)
  if(deps)
    foreach(dep ${deps})
      if(TARGET ${dep})
        tk_ship_small_library(${dep})
      endif()
    endforeach()
  endif()
endfunction()

# Compile flags for one of our static libraries, once.
function(tk_ship_small_library lib)
  get_target_property(type ${lib} TYPE)
  get_target_property(imported ${lib} IMPORTED)
  if(imported OR NOT type STREQUAL "STATIC_LIBRARY")
    return()
  endif()
  get_target_property(source_dir ${lib} SOURCE_DIR)
  if(source_dir MATCHES "googletest" OR NOT source_dir MATCHES "^${CMAKE_SOURCE_DIR}")
    return()
  endif()
  get_property(done GLOBAL PROPERTY TK_SHIP_SMALL_DONE)
  if(lib IN_LIST done)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY TK_SHIP_SMALL_DONE ${lib})
  target_compile_options(${lib} PRIVATE $<$<COMPILE_LANGUAGE:C,CXX>:-Os -ffunction-sections -fdata-sections>)
  tk_ship_small_dependencies(${lib})
endfunction()

# The release states which runtime libraries went into each deliverable, read from its link map.
option(TK_LINK_MAPS "Write a link map of each deliverable into <build>/maps" OFF)

function(tk_ship_small target)
  if(NOT WIN32)
    return()
  endif()
  if(TK_LINK_MAPS)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/maps)
    target_link_options(${target} PRIVATE "-Wl,-Map,${CMAKE_BINARY_DIR}/maps/$<TARGET_FILE_NAME:${target}>.map")
  endif()
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:C,CXX>:-Os -ffunction-sections -fdata-sections>)
  target_link_libraries(${target} PRIVATE runtime_terminate)
  target_link_options(${target} PRIVATE -Wl,--gc-sections)
  tk_win32_thread_model_runtime(runtime)
  if(NOT runtime)
    # Without it the posix threads runtime would ship unnoticed (scripts/setup installs both models).
    string(REPLACE "_" "-" package_arch ${CMAKE_SYSTEM_PROCESSOR})
    message(FATAL_ERROR "no win32 thread-model runtime beside ${CMAKE_CXX_COMPILER}: install g++-mingw-w64-${package_arch}-win32")
  endif()
  # -B puts that runtime's libstdc++, libgcc and start files ahead of the posix model's.
  target_link_options(${target} PRIVATE -B${runtime}/)
  tk_ship_small_dependencies(${target})
endfunction()
