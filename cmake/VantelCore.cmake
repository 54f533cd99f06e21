# The core library: model, documents, colour engine and importers, on top of
# the platform layer; the renderer, which draws, is a library of its own on
# top of the core and the drawing layer. Executable entry points live
# elsewhere.
file(GLOB_RECURSE VANTEL_CORE_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/core/*.cpp")
file(GLOB_RECURSE VANTEL_RENDER_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/core/render/*.cpp")
list(REMOVE_ITEM VANTEL_CORE_SOURCES ${VANTEL_RENDER_SOURCES})

add_library(vantel_core STATIC ${VANTEL_CORE_SOURCES})
add_library(Vantel::core ALIAS vantel_core)
set_target_properties(vantel_core PROPERTIES EXPORT_NAME core OUTPUT_NAME vantel_core)
target_include_directories(vantel_core PUBLIC
  $<BUILD_INTERFACE:${VANTEL_INCLUDE_ROOT}/core>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_link_libraries(vantel_core
  PUBLIC vantel_platform)
vantel_warnings(vantel_core)

add_library(vantel_render STATIC ${VANTEL_RENDER_SOURCES})
add_library(Vantel::render ALIAS vantel_render)
set_target_properties(vantel_render PROPERTIES EXPORT_NAME render OUTPUT_NAME vantel_render)
target_link_libraries(vantel_render
  PUBLIC vantel_core vantel_drawing)
vantel_warnings(vantel_render)
