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

# An executable of ours: only the shared libraries it uses, and its
# private libraries found from its own folder, bin/, in the build tree as
# when installed.
function(vantel_executable target)
  target_link_options(${target} PRIVATE LINKER:--as-needed)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/${CMAKE_INSTALL_BINDIR}"
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "\$ORIGIN/../${VANTEL_PRIVATE_LIBDIR}")
  vantel_warnings(${target})
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
endfunction()

# The deliverables: each is its provider and the small description that
# names it (vantel/thumbnail/, vantel/quicklook/), and the platform's
# extension entry, which is its main (vantel/platform/extension/<name>/)
# and sees only the platform's headers.
vantel_folder_sources(VANTEL_THUMBNAIL_SOURCES thumbnail)
add_library(vantel_thumbnail STATIC ${VANTEL_THUMBNAIL_SOURCES})
target_link_libraries(vantel_thumbnail PUBLIC vantel_render)
vantel_warnings(vantel_thumbnail)

# What every thumbnail entry does with a request (the thumbnailer's and the
# KIO plugin's): the extension asked once, its reply drawn in memory. It
# calls the deliverable's description, so it comes before it on a link line.
vantel_folder_sources(VANTEL_THUMBNAIL_DRAWING_SOURCES platform/extension/thumbnail_drawing)
add_library(vantel_thumbnail_drawing STATIC ${VANTEL_THUMBNAIL_DRAWING_SOURCES})
target_link_libraries(vantel_thumbnail_drawing PUBLIC vantel_drawing)
vantel_warnings(vantel_thumbnail_drawing)

vantel_folder_sources(VANTEL_THUMBNAILER_ENTRY_SOURCES platform/extension/thumbnailer)
add_executable(vantel-thumbnailer ${VANTEL_THUMBNAILER_ENTRY_SOURCES})
target_link_libraries(vantel-thumbnailer PRIVATE vantel_thumbnail_drawing vantel_thumbnail vantel_drawing)
vantel_use_cli11(vantel-thumbnailer)
vantel_executable(vantel-thumbnailer)

if(VANTEL_BUILD_VIEWER)
  # The window is GTK's, in a library of its own that vantel-quicklook loads
  # only to show a window: --output loads no GTK.
  pkg_check_modules(GTK4 REQUIRED IMPORTED_TARGET gtk4)
  vantel_folder_sources(VANTEL_WINDOW_SOURCES platform/window)
  vantel_private_module(vantel_preview_window vantel-preview-window ${VANTEL_WINDOW_SOURCES})
  target_link_libraries(vantel_preview_window PRIVATE PkgConfig::GTK4)

  vantel_folder_sources(VANTEL_QUICKLOOK_SOURCES quicklook)
  add_library(vantel_quicklook STATIC ${VANTEL_QUICKLOOK_SOURCES})
  target_link_libraries(vantel_quicklook PUBLIC vantel_render)
  vantel_warnings(vantel_quicklook)

  vantel_folder_sources(VANTEL_QUICKLOOK_ENTRY_SOURCES platform/extension/quicklook)
  add_executable(vantel-quicklook ${VANTEL_QUICKLOOK_ENTRY_SOURCES})
  target_link_libraries(vantel-quicklook PRIVATE vantel_quicklook vantel_drawing PkgConfig::DRAWING ${CMAKE_DL_LIBS})
  vantel_use_cli11(vantel-quicklook)
  add_dependencies(vantel-quicklook vantel_preview_window)
  vantel_executable(vantel-quicklook)
endif()

# The command line: everything but its main in a library of its own,
# which the tests of its readers and writers link too. It draws nothing.
file(GLOB VANTEL_CLI_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/vantel/cli/*.cpp")
add_library(vantel_cli STATIC ${VANTEL_CLI_SOURCES})
target_link_libraries(vantel_cli PUBLIC vantel_core)
vantel_warnings(vantel_cli)
vantel_folder_sources(VANTEL_CLI_MAIN_SOURCES cli/main)
add_executable(vantel ${VANTEL_CLI_MAIN_SOURCES})
target_link_libraries(vantel PRIVATE vantel_cli)
vantel_use_cli11(vantel)
vantel_executable(vantel)
