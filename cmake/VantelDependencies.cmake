# The third-party libraries, written once: the build, the CMake package
# config, the pkg-config files and the development package's dependencies
# are all made from this table. The platform library links JSON, ICU,
# UUID and COLOR (pkg-config file vantel); the drawing library DRAWING
# (vantel-render). ZIP, XML and TEXT are linked by private libraries that
# programs load when they first need them: the zip reader
# (vantel/platform/zip/), the XML reader (vantel/platform/xml/) and the
# text layout (vantel/platform/text_layout/).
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
    DRAWING  fontconfig          libfontconfig-dev
    TEXT     pangocairo          libpango1.0-dev
    TEXT     pangofc             libpango1.0-dev
    ZIP      minizip             libminizip-dev
    ZIP      zlib                zlib1g-dev
    XML      libxml-2.0          libxml2-dev)
set(VANTEL_PRIVATE_GROUPS ZIP XML TEXT)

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
  elseif(NOT group IN_LIST VANTEL_PRIVATE_GROUPS)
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
