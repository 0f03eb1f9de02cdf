# Runs one fuzz program (built by the test fuzz_build) for SECONDS seconds from its seeds: the
# committed ones (tests/fuzz/seeds/TARGET) and, for the support-file targets, the build's own
# support file. New inputs collect in build/fuzz/corpus-TARGET, kept between runs. A crash, a
# leak, a sanitizer report or a failed check fails the test and prints the reproducer.
set(fuzz ${BUILD_DIR}/fuzz)
set(target ${TARGET})
set(corpus ${fuzz}/corpus-${TARGET})
set(seeds ${fuzz}/seeds-${TARGET})
set(artifacts ${fuzz}/failures-${TARGET})
file(REMOVE_RECURSE ${seeds} ${artifacts})
file(MAKE_DIRECTORY ${corpus} ${seeds} ${artifacts})
file(GLOB committed ${SOURCE_DIR}/tests/fuzz/seeds/${TARGET}/*)
if(committed)
  file(COPY ${committed} DESTINATION ${seeds})
endif()
# The built support files as the targets take them: the message file whole, the font file after
# the byte that picks the adapter (VGA, EGA, CGA).
if(target STREQUAL "fuzz_message_file" AND EXISTS ${BUILD_DIR}/Yorla.msg)
  file(COPY ${BUILD_DIR}/Yorla.msg DESTINATION ${seeds})
endif()
if(target STREQUAL "fuzz_font_file" AND EXISTS ${BUILD_DIR}/Yorla.fnk)
  foreach(adapter 0 1 2)
    execute_process(COMMAND ${CMAKE_COMMAND} -E cat
                            ${SOURCE_DIR}/tests/fuzz/seeds/fuzz_font_file/adapter-${adapter}
                            ${BUILD_DIR}/Yorla.fnk
                    OUTPUT_FILE ${seeds}/built-font-${adapter})
  endforeach()
endif()

execute_process(COMMAND ${fuzz}/${TARGET} -max_total_time=${SECONDS} -max_len=70000
                        -timeout=30 -rss_limit_mb=4096 -print_final_stats=1
                        -artifact_prefix=${artifacts}/ ${corpus} ${seeds}
                RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
  file(GLOB found ${artifacts}/*)
  set(report "")
  foreach(input ${found})
    file(READ ${input} hex LIMIT 512 HEX)
    file(SIZE ${input} size)
    string(APPEND report "\n  ${input} (${size} bytes): ${hex}\n"
                         "  replay: ${fuzz}/${TARGET} ${input}")
  endforeach()
  message(FATAL_ERROR "${TARGET} found a failure (exit ${ran}); the reproducer:${report}")
endif()
