# The stand-in for Windows, the GL runtime and the chip, and what outside programs need to link with it.

find_package(Threads REQUIRED)
file(GLOB_RECURSE host_sources CONFIGURE_DEPENDS host/*.cpp)

add_library(zelhost SHARED ${host_sources})
target_include_directories(zelhost PUBLIC host/include PRIVATE host src)
target_compile_options(zelhost PRIVATE
  ${ZELGL_WARNINGS} -fvisibility=hidden
  # The driver calls in with a stack aligned to four bytes; the C library wants sixteen.
  $<IF:$<CXX_COMPILER_ID:GNU>,-mincoming-stack-boundary=2,-mstackrealign>)
target_link_libraries(zelhost PRIVATE Threads::Threads ${CMAKE_DL_LIBS})

file(CONFIGURE OUTPUT zelhost.pc @ONLY CONTENT [[
Name: zelhost
Description: A stand-in for Windows and the Kovrin chips, with the zelgl OpenGL driver installed
Version: 1.1.3
Cflags: -I@PROJECT_SOURCE_DIR@/include -I@PROJECT_SOURCE_DIR@/host/include
Libs: -L@PROJECT_BINARY_DIR@ -Wl,-rpath,@PROJECT_BINARY_DIR@ -lzelhost
]])
