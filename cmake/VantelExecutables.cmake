# The deliverables: each links the whole core, its own provider and the
# platform's extension entry, which is its main.
add_library(vantel_thumbnail_provider STATIC thumbnail/thumbnail_provider.cpp)
target_link_libraries(vantel_thumbnail_provider PUBLIC vantel_core)
vantel_warnings(vantel_thumbnail_provider)

add_library(vantel_preview_provider STATIC quicklook/preview_provider.cpp)
target_link_libraries(vantel_preview_provider PUBLIC vantel_core)
vantel_warnings(vantel_preview_provider)

add_executable(vantel-thumbnailer platform/extension/thumbnailer_main.cpp thumbnail/extension.cpp)
target_link_libraries(vantel-thumbnailer PRIVATE vantel_thumbnail_provider PkgConfig::DRAWING)
vantel_warnings(vantel-thumbnailer)

if(VANTEL_BUILD_VIEWER)
  pkg_check_modules(GTK4 REQUIRED IMPORTED_TARGET gtk4)
  add_executable(vantel-quicklook platform/extension/quicklook_main.cpp platform/extension/preview_window.cpp
                                  quicklook/extension.cpp)
  target_link_libraries(vantel-quicklook PRIVATE vantel_preview_provider PkgConfig::GTK4 PkgConfig::DRAWING)
  vantel_warnings(vantel-quicklook)
endif()

install(TARGETS vantel-thumbnailer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(VANTEL_BUILD_VIEWER)
  install(TARGETS vantel-quicklook RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
