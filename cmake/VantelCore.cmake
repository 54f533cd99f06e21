# The core library: model, documents, colour engine, importers and renderer,
# on top of the platform layer. Executable entry points live elsewhere.
file(GLOB_RECURSE VANTEL_CORE_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/core/*.cpp")

add_library(vantel_core STATIC ${VANTEL_CORE_SOURCES})
add_library(Vantel::core ALIAS vantel_core)
set_target_properties(vantel_core PROPERTIES EXPORT_NAME core OUTPUT_NAME vantel_core)
target_include_directories(vantel_core PUBLIC
  $<BUILD_INTERFACE:${VANTEL_INCLUDE_ROOT}/core>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_link_libraries(vantel_core
  PUBLIC vantel_platform)
vantel_warnings(vantel_core)
