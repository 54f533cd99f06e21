# The platform layer: the stand-in for the macOS frameworks. It knows
# nothing of palettes, and the build proves it: its include path holds only
# its own headers, under <vantel/platform/...>, through a link in the build
# tree. The core's headers get a link of their own, beside it.
set(VANTEL_INCLUDE_ROOT "${PROJECT_BINARY_DIR}/include")
foreach(layer platform core)
  file(MAKE_DIRECTORY "${VANTEL_INCLUDE_ROOT}/${layer}/vantel")
  file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${layer}" "${VANTEL_INCLUDE_ROOT}/${layer}/vantel/${layer}" SYMBOLIC)
endforeach()

file(GLOB_RECURSE VANTEL_PLATFORM_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/platform/*.cpp")
list(FILTER VANTEL_PLATFORM_SOURCES EXCLUDE REGEX "/platform/extension/")

add_library(vantel_platform STATIC ${VANTEL_PLATFORM_SOURCES})
add_library(Vantel::platform ALIAS vantel_platform)
set_target_properties(vantel_platform PROPERTIES EXPORT_NAME platform OUTPUT_NAME vantel_platform)
target_compile_features(vantel_platform PUBLIC cxx_std_20)
target_include_directories(vantel_platform PUBLIC
  $<BUILD_INTERFACE:${VANTEL_INCLUDE_ROOT}/platform>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_link_libraries(vantel_platform
  PRIVATE PkgConfig::JSON PkgConfig::ICU PkgConfig::UUID PkgConfig::DRAWING PkgConfig::CONTAINERS)
vantel_warnings(vantel_platform)
