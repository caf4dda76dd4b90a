# One of the shipped programs: its WinMain source over its window library, its resource script
# resources/<target>.rc with the pictures it embeds (made first by the custom target `pictures_target`
# into this folder of the build, where windres finds them), written to ${TK_DIST_DIR} and built for
# size (ship-small.cmake).
#
#   tk_program(<target> <main source> <library> <pictures_target> <picture files...>)

include(${CMAKE_CURRENT_LIST_DIR}/ship-small.cmake)

function(tk_program target main library pictures_target)
  set(rc ${CMAKE_SOURCE_DIR}/resources/${target}.rc)
  add_executable(${target} WIN32 ${main} ${rc})
  add_dependencies(${target} ${pictures_target})
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${ARGN})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/resources)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TK_DIST_DIR})
  target_link_libraries(${target} PRIVATE ${library} ${TK_STATIC_LINK})
  tk_ship_small(${target})
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:RC>:-I${CMAKE_CURRENT_BINARY_DIR}>)
endfunction()
