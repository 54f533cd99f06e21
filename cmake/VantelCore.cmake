# The core library, under vantel/core/: model, documents, colour engine,
# readers and writers, on top of the platform layer. The renderer, which
# draws, is a library of its own on top of the core and the drawing layer.
vantel_folder_sources(VANTEL_CORE_SOURCES core/model core/documents core/color core/importers core/exporters)
add_library(vantel_core STATIC ${VANTEL_CORE_SOURCES})
add_library(Vantel::core ALIAS vantel_core)
set_target_properties(vantel_core PROPERTIES EXPORT_NAME core OUTPUT_NAME vantel_core)
target_link_libraries(vantel_core
  PUBLIC vantel_platform)
vantel_warnings(vantel_core)

vantel_folder_sources(VANTEL_RENDER_SOURCES core/render)
add_library(vantel_render STATIC ${VANTEL_RENDER_SOURCES})
add_library(Vantel::render ALIAS vantel_render)
set_target_properties(vantel_render PROPERTIES EXPORT_NAME render OUTPUT_NAME vantel_render)
target_link_libraries(vantel_render
  PUBLIC vantel_core vantel_drawing)
vantel_warnings(vantel_render)
