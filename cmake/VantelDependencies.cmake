# The third-party libraries, written once: the build, the CMake package
# config, the pkg-config files and the development package's dependencies
# are all made from this table. The DRAWING group is the drawing library's
# alone (pkg-config file vantel-render); the others are the platform
# layer's (vantel). The groups in VANTEL_LOADED_GROUPS are loaded when a
# call first needs them, not linked: CONTAINERS when a file does
# (platform/foundation/internal/container_libraries.cpp), ICU when a text
# that is not ASCII does (platform/unicode/internal/icu_library.cpp), COLOR
# when a colour space does (platform/appkit/internal/lcms2_library.cpp), UUID
# when an identifier does (platform/foundation/internal/uuid_library.cpp),
# JSON when a document does (platform/foundation/internal/simdjson_library.cpp).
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
set(VANTEL_LOADED_GROUPS CONTAINERS ICU COLOR UUID JSON)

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
  elseif(NOT group IN_LIST VANTEL_LOADED_GROUPS AND NOT group STREQUAL "TEXT")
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
# compiles in (VANTEL_LIBZIP_SONAME, ...), and the Debian packages that hold
# them, on which the package depends itself (dpkg-shlibdeps sees only linked
# libraries).
set(VANTEL_LOADED_DEB_PACKAGES)
set(VANTEL_LOADED_SONAME_DEFINITIONS)
set(vantel_loaded_libraries)
foreach(group IN LISTS VANTEL_LOADED_GROUPS)
  list(APPEND vantel_loaded_libraries ${${group}_LINK_LIBRARIES})
endforeach()
foreach(library IN LISTS vantel_loaded_libraries)
  execute_process(COMMAND "${CMAKE_OBJDUMP}" -p "${library}" OUTPUT_VARIABLE dump)
  if(NOT dump MATCHES "SONAME +([^ \n]+)")
    message(FATAL_ERROR "no SONAME in ${library}")
  endif()
  set(soname "${CMAKE_MATCH_1}")
  get_filename_component(name "${library}" NAME_WE)
  string(TOUPPER "${name}" name)
  set(VANTEL_${name}_SONAME "${soname}")
  list(APPEND VANTEL_LOADED_SONAME_DEFINITIONS "VANTEL_${name}_SONAME=\"${soname}\"")
  get_filename_component(folder "${library}" DIRECTORY)
  get_filename_component(file "${folder}/${soname}" REALPATH)
  execute_process(COMMAND dpkg-query -S "${file}" OUTPUT_VARIABLE owner ERROR_QUIET)
  if(owner MATCHES "^([^:,]+)")
    list(APPEND VANTEL_LOADED_DEB_PACKAGES "${CMAKE_MATCH_1}")
  endif()
endforeach()
foreach(name IN ITEMS LIBZIP LIBXML2 LIBICUUC LIBICUI18N LIBLCMS2 LIBUUID LIBSIMDJSON)
  if(NOT VANTEL_${name}_SONAME)
    message(FATAL_ERROR "no ${name} among ${vantel_loaded_libraries}")
  endif()
endforeach()
list(REMOVE_DUPLICATES VANTEL_LOADED_DEB_PACKAGES)
list(JOIN VANTEL_LOADED_DEB_PACKAGES ", " VANTEL_LOADED_DEB_PACKAGES)
