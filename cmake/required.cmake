# What the build requires, each found with the name of the Debian package that provides it, so
# that a missing one says what to install (tools/install-deps installs them all).

# A pkg-config module, as the imported target PkgConfig::PREFIX.
function(yorla_require_module prefix module package)
  find_package(PkgConfig QUIET)
  if(NOT PKG_CONFIG_FOUND)
    message(FATAL_ERROR "pkg-config is not installed (Debian package pkg-config); "
                        "tools/install-deps run installs it")
  endif()
  pkg_check_modules(${prefix} QUIET IMPORTED_TARGET GLOBAL ${module})
  if(NOT ${prefix}_FOUND)
    message(FATAL_ERROR "pkg-config module '${module}' not found: install the Debian package "
                        "${package} (tools/install-deps run installs it)")
  endif()
endfunction()

# A CMake package (find_package NAME).
macro(yorla_require_package name package)
  find_package(${name} QUIET)
  if(NOT ${name}_FOUND)
    message(FATAL_ERROR "${name} not found: install the Debian package ${package} "
                        "(tools/install-deps installs it)")
  endif()
endmacro()

# A library found by its names, into the cache variable VAR.
function(yorla_require_library var package)
  find_library(${var} NAMES ${ARGN})
  if(NOT ${var})
    message(FATAL_ERROR "library ${ARGN} not found: install the Debian package ${package} "
                        "(tools/install-deps run installs it)")
  endif()
endfunction()
