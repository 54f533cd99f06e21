# The core library: model, documents, colour engine, importers, renderer and
# the platform layer. Executable entry points live elsewhere.
file(GLOB_RECURSE VANTEL_CORE_SOURCES CONFIGURE_DEPENDS
     "${PROJECT_SOURCE_DIR}/core/*.cpp"
     "${PROJECT_SOURCE_DIR}/platform/*.cpp")
list(FILTER VANTEL_CORE_SOURCES EXCLUDE REGEX "/platform/extension/")

add_library(vantel_core STATIC ${VANTEL_CORE_SOURCES})
add_library(Vantel::core ALIAS vantel_core)
set_target_properties(vantel_core PROPERTIES EXPORT_NAME core OUTPUT_NAME vantel_core)
target_compile_features(vantel_core PUBLIC cxx_std_20)
target_include_directories(vantel_core PUBLIC
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/vantel>)
target_link_libraries(vantel_core
  PUBLIC simdjson::simdjson
  PRIVATE PkgConfig::ICU PkgConfig::UUID PkgConfig::DRAWING)
vantel_warnings(vantel_core)
