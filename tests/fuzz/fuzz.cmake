# Fuzz targets: libFuzzer programs built with clang++ in a build tree of their own (build/fuzz),
# with the editor's sources instrumented. Each runs for a bounded time as a CTest test labelled
# "fuzz", which `make test` leaves out; run them with `ctest --test-dir build -L fuzz`.
find_program(YORLA_CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(YORLA_CLANGXX)
  include(ExternalProject)
  ExternalProject_Add(yorla_fuzzers
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/tests/fuzz
    BINARY_DIR ${CMAKE_BINARY_DIR}/fuzz
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${YORLA_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
               -DYORLA_SOURCE_DIR=${CMAKE_SOURCE_DIR} -DYORLA_GEN_DIR=${YORLA_GEN_DIR}
               -DYORLA_BUILD_DIR=${CMAKE_BINARY_DIR}
    INSTALL_COMMAND ""
    BUILD_ALWAYS TRUE
    EXCLUDE_FROM_ALL TRUE)
  set(YORLA_FUZZ_SECONDS 60 CACHE STRING "How long each fuzz test runs")
  foreach(target fuzz_text_file fuzz_save fuzz_message_file fuzz_font_file fuzz_escp)
    add_test(NAME ${target}
      COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DTARGET=${target}
              -DSECONDS=${YORLA_FUZZ_SECONDS} -P ${CMAKE_SOURCE_DIR}/tests/fuzz/run_fuzzer.cmake)
    set_tests_properties(${target} PROPERTIES LABELS fuzz TIMEOUT 1800 RUN_SERIAL TRUE)
  endforeach()
endif()
