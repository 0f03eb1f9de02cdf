# Benchmarks: every bench/*.cc is one Google Benchmark program, built by `make bench`
# (target `benchmarks`), never by `make test`. Scripts in bench/ drive the built programs.
find_package(benchmark QUIET)
add_custom_target(benchmarks)
if(benchmark_FOUND)
  file(GLOB YORLA_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cc)
  foreach(src ${YORLA_BENCH_SOURCES})
    get_filename_component(name ${src} NAME_WE)
    add_executable(bench_${name} EXCLUDE_FROM_ALL ${src})
    target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(bench_${name} PRIVATE yorla_headless yorla_terminal yorla_core yorla_pc
                          yorla_escp benchmark::benchmark)
    target_compile_definitions(bench_${name} PRIVATE
      YORLA_BUILD_DIR="${CMAKE_BINARY_DIR}" YORLA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    add_dependencies(benchmarks bench_${name})
  endforeach()
endif()
