# Builds the fuzz programs (build/fuzz) and runs one of them for SECONDS seconds on a fresh
# corpus directory; any crash, leak or failed check fails the test.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target yorla_fuzzers
                RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building the fuzz programs failed")
endif()
set(corpus ${BUILD_DIR}/fuzz/corpus-${TARGET})
file(MAKE_DIRECTORY ${corpus})
execute_process(COMMAND ${BUILD_DIR}/fuzz/${TARGET} -max_total_time=${SECONDS} -max_len=70000
                        -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 ${corpus}
                RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "${TARGET} found a failure (exit ${ran}); the crashing input is in the working directory")
endif()
