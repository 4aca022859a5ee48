# The driver: zelgl.dll for Windows, or libzelgl.so for the stand-in, from the same sources.

file(GLOB_RECURSE driver_sources CONFIGURE_DEPENDS src/*.cpp)
separate_arguments(processor_flags UNIX_COMMAND "${ZELGL_DRIVER_FLAGS}")

# Applications and generated code keep the stack aligned to four bytes only. AddressSanitizer's frames need
# more, so under it each function realigns the stack for itself.
if(CMAKE_CXX_FLAGS MATCHES -fsanitize=)
  set(stack_flag $<IF:$<CXX_COMPILER_ID:GNU>,-mincoming-stack-boundary=2,-mstackrealign>)
else()
  set(stack_flag $<IF:$<CXX_COMPILER_ID:GNU>,-mpreferred-stack-boundary=2,-mstack-alignment=4>)
endif()

add_library(driver_objects OBJECT ${driver_sources})
target_include_directories(driver_objects PRIVATE src)
target_compile_options(driver_objects PRIVATE
  ${ZELGL_WARNINGS} ${processor_flags}
  -fno-exceptions -fno-rtti -ffp-contract=off -fno-math-errno
  # Entry procedures and generated code address the context, whose buffer records have a base class.
  -Wno-invalid-offsetof ${stack_flag})

set(export_list ${PROJECT_SOURCE_DIR}/src/icd/zelgl.def)
add_library(zelgl SHARED $<TARGET_OBJECTS:driver_objects>)

if(WIN32)
  target_sources(zelgl PRIVATE ${export_list})
  set_target_properties(zelgl PROPERTIES PREFIX "")
  target_link_options(zelgl PRIVATE -static -Wl,--enable-stdcall-fixup)
  target_link_libraries(zelgl PRIVATE ddraw)
  set(export_check ${CMAKE_OBJDUMP})
else()
  target_include_directories(driver_objects PRIVATE host/include)
  # Like a DLL, the library uses absolute addresses, is relocated when loaded, and can be unloaded.
  target_compile_options(driver_objects PRIVATE
    -fno-pic -fvisibility=hidden $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
  if(CMAKE_CXX_COMPILER_ID STREQUAL Clang)
    # Clang reaches the sanitizers through the linkage table, which only position-independent code can use.
    # The byte-product table is 64 Ki entries, worked out at compile time: beyond Clang's usual step limit.
    target_compile_options(driver_objects PRIVATE -fPIC -fconstexpr-steps=33554432)
    set_source_files_properties(src/core/entries.cpp PROPERTIES COMPILE_OPTIONS "-fno-pic;-fno-sanitize=all")
  endif()
  file(STRINGS ${export_list} exports REGEX "^  ")
  file(CONFIGURE OUTPUT zelgl.map CONTENT "{ global: ${exports}; local: *; };\n")
  target_link_options(zelgl PRIVATE
    -Wl,-z,notext -Wl,-z,noexecstack -Wl,--version-script=${PROJECT_BINARY_DIR}/zelgl.map)
  if(NOT CMAKE_CXX_FLAGS MATCHES -fsanitize=)
    target_link_options(zelgl PRIVATE -Wl,--no-undefined)
  endif()
  target_link_libraries(zelgl PRIVATE zelhost)
  set(export_check ${CMAKE_NM})
endif()

add_test(NAME exports
  COMMAND ${PROJECT_SOURCE_DIR}/tests/check_exports.sh ${export_check} $<TARGET_FILE:zelgl>)
