# The third-party libraries, written once: the build, the CMake package
# config, the pkg-config files and the development package's dependencies
# are all made from this table. The DRAWING group is the drawing library's
# alone (pkg-config file vantel-render); the others are the platform
# layer's (vantel). The CONTAINERS libraries are loaded when a file first
# needs them, not linked (platform/foundation/internal/container_libraries.cpp).
# The TEXT group is the text layout library's, which the drawing layer
# loads for the texts it does not draw itself.
#   group    pkg-config module   Debian development package
set(VANTEL_DEPENDENCIES
    JSON     simdjson            libsimdjson-dev
    ICU      icu-uc              libicu-dev
    ICU      icu-i18n            libicu-dev
    UUID     uuid                uuid-dev
    COLOR    lcms2               liblcms2-dev
    DRAWING  cairo               libcairo2-dev
    DRAWING  freetype2           libfreetype-dev
    DRAWING  harfbuzz            libharfbuzz-dev
    DRAWING  libpng              libpng-dev
    TEXT     pangocairo          libpango1.0-dev
    TEXT     pangofc             libpango1.0-dev
    TEXT     fontconfig          libfontconfig-dev
    CONTAINERS libzip            libzip-dev
    CONTAINERS libxml-2.0        libxml2-dev)

find_package(PkgConfig REQUIRED)
set(VANTEL_DEPENDENCY_GROUPS)
set(VANTEL_PC_REQUIRES)
set(VANTEL_RENDER_PC_REQUIRES)
set(VANTEL_DEB_DEV_PACKAGES)
list(LENGTH VANTEL_DEPENDENCIES vantel_dependency_count)
math(EXPR vantel_last "${vantel_dependency_count} - 1")
foreach(i RANGE 0 ${vantel_last} 3)
  math(EXPR module_index "${i} + 1")
  math(EXPR package_index "${i} + 2")
  list(GET VANTEL_DEPENDENCIES ${i} group)
  list(GET VANTEL_DEPENDENCIES ${module_index} module)
  list(GET VANTEL_DEPENDENCIES ${package_index} package)
  list(APPEND VANTEL_DEPENDENCY_GROUPS ${group})
  list(APPEND VANTEL_MODULES_${group} ${module})
  if(group STREQUAL "DRAWING")
    list(APPEND VANTEL_RENDER_PC_REQUIRES ${module})
  elseif(NOT group STREQUAL "CONTAINERS" AND NOT group STREQUAL "TEXT")
    list(APPEND VANTEL_PC_REQUIRES ${module})
  endif()
  list(APPEND VANTEL_DEB_DEV_PACKAGES ${package})
endforeach()
list(REMOVE_DUPLICATES VANTEL_DEPENDENCY_GROUPS)
list(REMOVE_DUPLICATES VANTEL_DEB_DEV_PACKAGES)
list(JOIN VANTEL_PC_REQUIRES " " VANTEL_PC_REQUIRES)
list(JOIN VANTEL_RENDER_PC_REQUIRES " " VANTEL_RENDER_PC_REQUIRES)
list(JOIN VANTEL_DEB_DEV_PACKAGES ", " VANTEL_DEB_DEV_DEPENDS)

# One imported target per group, PkgConfig::<group>; the package config
# makes the same ones for consumers.
set(VANTEL_CONFIG_DEPENDENCIES "")
foreach(group IN LISTS VANTEL_DEPENDENCY_GROUPS)
  pkg_check_modules(${group} REQUIRED IMPORTED_TARGET ${VANTEL_MODULES_${group}})
  list(JOIN VANTEL_MODULES_${group} " " modules)
  string(APPEND VANTEL_CONFIG_DEPENDENCIES "pkg_check_modules(${group} REQUIRED IMPORTED_TARGET ${modules})\n")
endforeach()

# The libraries loaded on first use: their run-time names, which the build
# compiles in, and the Debian packages that hold them, on which the package
# depends itself (dpkg-shlibdeps sees only linked libraries).
set(VANTEL_LOADED_DEB_PACKAGES)
foreach(library IN LISTS CONTAINERS_LINK_LIBRARIES)
  execute_process(COMMAND "${CMAKE_OBJDUMP}" -p "${library}" OUTPUT_VARIABLE dump)
  if(NOT dump MATCHES "SONAME +([^ \n]+)")
    message(FATAL_ERROR "no SONAME in ${library}")
  endif()
  set(soname "${CMAKE_MATCH_1}")
  get_filename_component(name "${library}" NAME_WE)
  string(TOUPPER "${name}" name)
  set(VANTEL_${name}_SONAME "${soname}")
  get_filename_component(folder "${library}" DIRECTORY)
  get_filename_component(file "${folder}/${soname}" REALPATH)
  execute_process(COMMAND dpkg-query -S "${file}" OUTPUT_VARIABLE owner ERROR_QUIET)
  if(owner MATCHES "^([^:,]+)")
    list(APPEND VANTEL_LOADED_DEB_PACKAGES "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT VANTEL_LIBZIP_SONAME OR NOT VANTEL_LIBXML2_SONAME)
  message(FATAL_ERROR "libzip or libxml2 not found among ${CONTAINERS_LINK_LIBRARIES}")
endif()
list(JOIN VANTEL_LOADED_DEB_PACKAGES ", " VANTEL_LOADED_DEB_PACKAGES)
