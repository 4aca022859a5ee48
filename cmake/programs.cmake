# The programs that run on the stand-in: one for each example, the benchmark, and one for each folder of tests.

function(add_program name)
  add_executable(${name} ${ARGN})
  target_compile_options(${name} PRIVATE ${ZELGL_WARNINGS})
  target_link_libraries(${name} PRIVATE zelhost m)
  add_dependencies(${name} zelgl)
endfunction()

add_custom_target(examples)
file(GLOB example_sources CONFIGURE_DEPENDS examples/*.c)
foreach(source ${example_sources})
  get_filename_component(name ${source} NAME_WE)
  add_program(${name} ${source})
  add_dependencies(examples ${name})
endforeach()

# No 32-bit GoogleTest is packaged, only its sources.
set(gtest_root /usr/src/googletest/googletest)
add_library(gtest STATIC ${gtest_root}/src/gtest-all.cc ${gtest_root}/src/gtest_main.cc)
target_include_directories(gtest SYSTEM PUBLIC ${gtest_root}/include PRIVATE ${gtest_root})
target_compile_options(gtest PUBLIC -O1)
target_link_libraries(gtest PUBLIC Threads::Threads)

file(GLOB support_sources CONFIGURE_DEPENDS tests/support/*.cpp)
add_library(test_support STATIC ${support_sources})
target_include_directories(test_support PUBLIC tests src)
target_compile_options(test_support PRIVATE ${ZELGL_WARNINGS})
target_link_libraries(test_support PUBLIC gtest zelhost)

file(GLOB bench_sources CONFIGURE_DEPENDS bench/*.cpp)
add_program(bench ${bench_sources} tests/robustness/random_scenes.cpp)
target_link_libraries(bench PRIVATE test_support)

# The fuzzer's interpreter, which the tests replay inputs through.
file(GLOB fuzz_sources CONFIGURE_DEPENDS fuzz/*.cpp)
list(FILTER fuzz_sources EXCLUDE REGEX /fuzzer.cpp$)
add_library(fuzz_interpreter STATIC ${fuzz_sources})
target_include_directories(fuzz_interpreter PUBLIC fuzz)
target_compile_options(fuzz_interpreter PRIVATE ${ZELGL_WARNINGS})
target_link_libraries(fuzz_interpreter PUBLIC test_support)

if(CMAKE_CXX_FLAGS MATCHES fuzzer-no-link)
  add_program(fuzzer fuzz/fuzzer.cpp)
  target_link_libraries(fuzzer PRIVATE fuzz_interpreter)
  target_link_options(fuzzer PRIVATE -fsanitize=fuzzer)
  # Only the driver's coverage makes an input worth keeping.
  foreach(target zelhost gtest test_support fuzz_interpreter)
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
  endforeach()
endif()

# For the few tests of pieces that no GL call shows directly, such as instruction encodings.
# The driver's own gl* entries stay out: they would take the place of the runtime's.
add_library(driver_internals STATIC "$<FILTER:$<TARGET_OBJECTS:driver_objects>,EXCLUDE,core/entries>")
add_dependencies(driver_internals zelgl)

file(GLOB test_folders CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/tests tests/*)
foreach(folder ${test_folders})
  file(GLOB sources CONFIGURE_DEPENDS tests/${folder}/*.cpp tests/${folder}/*.c)
  if(NOT sources OR folder STREQUAL support)
    continue()
  endif()
  add_program(test_${folder} ${sources})
  target_link_libraries(test_${folder} PRIVATE test_support driver_internals)
  target_link_options(test_${folder} PRIVATE -no-pie)
  add_test(NAME ${folder} COMMAND test_${folder} --gtest_brief=1)
  set_tests_properties(${folder} PROPERTIES TIMEOUT 1200)
endforeach()

target_link_libraries(test_fuzz PRIVATE fuzz_interpreter)
target_compile_definitions(test_fuzz PRIVATE ZEL_CORPUS="${PROJECT_SOURCE_DIR}/tests/fuzz/corpus")
