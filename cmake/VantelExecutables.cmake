# All three executables read their arguments with CLI11 (header only).
find_package(CLI11 CONFIG QUIET)
if(NOT CLI11_FOUND)
  find_path(CLI11_INCLUDE_DIR CLI/CLI.hpp REQUIRED)
endif()
function(vantel_use_cli11 target)
  if(TARGET CLI11::CLI11)
    target_link_libraries(${target} PRIVATE CLI11::CLI11)
  else()
    target_include_directories(${target} SYSTEM PRIVATE "${CLI11_INCLUDE_DIR}")
  endif()
endfunction()

# The deliverables: each links the core, its own provider and the
# platform's extension entry, which is its main. The entries belong to the
# platform layer and see only its headers.
add_library(vantel_thumbnail_provider STATIC thumbnail/thumbnail_provider.cpp)
target_include_directories(vantel_thumbnail_provider PUBLIC "${PROJECT_SOURCE_DIR}")
target_link_libraries(vantel_thumbnail_provider PUBLIC vantel_render)
vantel_warnings(vantel_thumbnail_provider)

add_library(vantel_preview_provider STATIC quicklook/preview_provider.cpp)
target_include_directories(vantel_preview_provider PUBLIC "${PROJECT_SOURCE_DIR}")
target_link_libraries(vantel_preview_provider PUBLIC vantel_render)
vantel_warnings(vantel_preview_provider)

add_library(vantel_thumbnailer_entry OBJECT platform/extension/thumbnailer_main.cpp)
target_link_libraries(vantel_thumbnailer_entry PRIVATE vantel_drawing)
vantel_use_cli11(vantel_thumbnailer_entry)
vantel_warnings(vantel_thumbnailer_entry)

add_executable(vantel-thumbnailer thumbnail/extension.cpp)
target_link_libraries(vantel-thumbnailer PRIVATE vantel_thumbnailer_entry vantel_thumbnail_provider)
# A file manager starts the thumbnailer once per file: it loads only the
# shared libraries it uses.
target_link_options(vantel-thumbnailer PRIVATE LINKER:--as-needed)
vantel_warnings(vantel-thumbnailer)

if(VANTEL_BUILD_VIEWER)
  pkg_check_modules(GTK4 REQUIRED IMPORTED_TARGET gtk4)
  add_library(vantel_quicklook_entry OBJECT platform/extension/quicklook_main.cpp platform/extension/preview_window.cpp)
  target_link_libraries(vantel_quicklook_entry PRIVATE vantel_drawing PkgConfig::GTK4 PkgConfig::DRAWING)
  vantel_use_cli11(vantel_quicklook_entry)
  vantel_warnings(vantel_quicklook_entry)
  add_executable(vantel-quicklook quicklook/extension.cpp)
  target_link_libraries(vantel-quicklook PRIVATE vantel_quicklook_entry vantel_preview_provider PkgConfig::GTK4
                                                 PkgConfig::DRAWING)
  vantel_warnings(vantel-quicklook)
endif()

set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME tools)
install(TARGETS vantel-thumbnailer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(VANTEL_BUILD_VIEWER)
  install(TARGETS vantel-quicklook RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The command line.
file(GLOB VANTEL_CLI_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/cli/*.cpp")
add_executable(vantel ${VANTEL_CLI_SOURCES})
target_include_directories(vantel PRIVATE "${PROJECT_SOURCE_DIR}")
target_link_libraries(vantel PRIVATE vantel_core)
# It draws nothing: it loads no drawing library, and only what it uses.
target_link_options(vantel PRIVATE LINKER:--as-needed)
vantel_use_cli11(vantel)
vantel_warnings(vantel)
install(TARGETS vantel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
