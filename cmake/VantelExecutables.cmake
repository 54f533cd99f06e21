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
# Relative relocations packed (DT_RELR, glibc 2.36): the loader applies
# them in a fraction of the time, on every start of every executable.
include(CheckLinkerFlag)
check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" VANTEL_LINKER_PACKS_RELOCATIONS)
function(vantel_start_fast target)
  if(VANTEL_LINKER_PACKS_RELOCATIONS)
    target_link_options(${target} PRIVATE "LINKER:-z,pack-relative-relocs")
  endif()
endfunction()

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
target_link_libraries(vantel-thumbnailer PRIVATE vantel_static_cairo vantel_thumbnailer_entry vantel_thumbnail_provider)
# A file manager starts the thumbnailer once per file: it loads only the
# shared libraries it uses.
target_link_options(vantel-thumbnailer PRIVATE LINKER:--as-needed)
set_target_properties(vantel-thumbnailer PROPERTIES INSTALL_RPATH "\$ORIGIN/../${VANTEL_PRIVATE_LIBDIR}")
vantel_start_fast(vantel-thumbnailer)
vantel_warnings(vantel-thumbnailer)

if(VANTEL_BUILD_VIEWER)
  # The window is GTK's, in a library of its own that vantel-quicklook loads
  # only to show a window: --output loads no GTK. The library sees the
  # platform's headers and links GTK alone; the executable finds it through
  # its run path.
  pkg_check_modules(GTK4 REQUIRED IMPORTED_TARGET gtk4)
  add_library(vantel_preview_window MODULE platform/extension/window/gtk_preview_window.cpp
                                           platform/extension/window/desktop_appearance.cpp
                                           platform/extension/window/scaled_picture.cpp)
  set_target_properties(vantel_preview_window PROPERTIES
    OUTPUT_NAME vantel-preview-window
    LIBRARY_OUTPUT_DIRECTORY "${VANTEL_PRIVATE_BUILD_DIR}")
  target_include_directories(vantel_preview_window PRIVATE "${VANTEL_INCLUDE_ROOT}/platform")
  target_link_libraries(vantel_preview_window PRIVATE PkgConfig::GTK4)
  target_link_options(vantel_preview_window PRIVATE LINKER:--as-needed LINKER:-z,defs)
  vantel_warnings(vantel_preview_window)

  add_library(vantel_quicklook_entry OBJECT platform/extension/quicklook_main.cpp platform/extension/preview_window.cpp)
  target_link_libraries(vantel_quicklook_entry PRIVATE vantel_drawing PkgConfig::DRAWING)
  vantel_use_cli11(vantel_quicklook_entry)
  vantel_warnings(vantel_quicklook_entry)
  add_executable(vantel-quicklook quicklook/extension.cpp)
  target_link_libraries(vantel-quicklook PRIVATE vantel_quicklook_entry vantel_preview_provider PkgConfig::DRAWING
                                                 ${CMAKE_DL_LIBS})
  set_target_properties(vantel-quicklook PROPERTIES
    BUILD_RPATH "\$ORIGIN/${VANTEL_PRIVATE_LIBDIR}"
    INSTALL_RPATH "\$ORIGIN/../${VANTEL_PRIVATE_LIBDIR}")
  target_link_options(vantel-quicklook PRIVATE LINKER:--as-needed)
  add_dependencies(vantel-quicklook vantel_preview_window)
  vantel_start_fast(vantel-quicklook)
  vantel_warnings(vantel-quicklook)
endif()

set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME tools)
install(TARGETS vantel-thumbnailer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(VANTEL_BUILD_VIEWER)
  install(TARGETS vantel-quicklook RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(TARGETS vantel_preview_window LIBRARY DESTINATION ${VANTEL_PRIVATE_LIBDIR})
endif()

# The command line.
file(GLOB VANTEL_CLI_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/cli/*.cpp")
list(FILTER VANTEL_CLI_SOURCES EXCLUDE REGEX "/cli/main\\.cpp$")
# Everything but main in a library of its own, which the tests of the
# command line's readers and writers link too.
add_library(vantel_cli STATIC ${VANTEL_CLI_SOURCES})
target_include_directories(vantel_cli PUBLIC "${PROJECT_SOURCE_DIR}")
target_link_libraries(vantel_cli PUBLIC vantel_core)
vantel_warnings(vantel_cli)
add_executable(vantel cli/main.cpp)
target_link_libraries(vantel PRIVATE vantel_cli)
# It draws nothing: it loads no drawing library, and only what it uses.
target_link_options(vantel PRIVATE LINKER:--as-needed)
vantel_use_cli11(vantel)
vantel_start_fast(vantel)
vantel_warnings(vantel)
install(TARGETS vantel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
