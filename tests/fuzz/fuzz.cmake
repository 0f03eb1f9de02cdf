# Fuzz targets: libFuzzer programs built with clang++ in a build tree of their own (build/fuzz),
# with the editor's sources instrumented. Each runs for a bounded time from its seeds
# (tests/fuzz/seeds/TARGET, and the build's support files for the support-file targets) as a
# CTest test labelled "fuzz", which `make test` leaves out; run them with
# `ctest --test-dir build -L fuzz` (-j2 runs two at a time once they are built).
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
  add_dependencies(yorla_fuzzers yorla_support_files yorla_pc)
  set(YORLA_FUZZ_SECONDS 60 CACHE STRING "How long each fuzz test runs")
  # The programs are built once, before any of them runs.
  add_test(NAME fuzz_build COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target yorla_fuzzers)
  set_tests_properties(fuzz_build PROPERTIES LABELS fuzz FIXTURES_SETUP fuzzers TIMEOUT 1800)
  foreach(target fuzz_text_file fuzz_save fuzz_message_file fuzz_font_file fuzz_escp
                 fuzz_terminal_input fuzz_journal)
    add_test(NAME ${target}
      COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
              -DTARGET=${target} -DSECONDS=${YORLA_FUZZ_SECONDS}
              -P ${CMAKE_SOURCE_DIR}/tests/fuzz/run_fuzzer.cmake)
    set_tests_properties(${target} PROPERTIES LABELS fuzz FIXTURES_REQUIRED fuzzers
                         TIMEOUT 1800)
  endforeach()
endif()
