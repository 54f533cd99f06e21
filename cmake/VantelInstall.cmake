include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The development files: component dev (package libvantel-dev).
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME dev)

install(TARGETS vantel_platform vantel_core vantel_drawing vantel_render EXPORT VantelTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
# The public headers, under the paths they are included by: the private
# libraries' tables and the entries' headers stay out.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/vantel/core" "${PROJECT_SOURCE_DIR}/vantel/platform"
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vantel
        FILES_MATCHING PATTERN "*.hpp"
        PATTERN "internal" EXCLUDE PATTERN "extension" EXCLUDE PATTERN "zip" EXCLUDE PATTERN "xml" EXCLUDE
        PATTERN "text_layout" EXCLUDE PATTERN "window" EXCLUDE)

set(VANTEL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Vantel)
install(EXPORT VantelTargets NAMESPACE Vantel:: DESTINATION ${VANTEL_CMAKE_DIR})
configure_package_config_file(
  "${PROJECT_SOURCE_DIR}/cmake/VantelConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/VantelConfig.cmake"
  INSTALL_DESTINATION ${VANTEL_CMAKE_DIR})
write_basic_package_version_file(
  "${PROJECT_BINARY_DIR}/VantelConfigVersion.cmake"
  COMPATIBILITY SameMinorVersion)
install(FILES "${PROJECT_BINARY_DIR}/VantelConfig.cmake"
              "${PROJECT_BINARY_DIR}/VantelConfigVersion.cmake"
        DESTINATION ${VANTEL_CMAKE_DIR})

# The pkg-config files find the prefix relative to themselves, so a staged
# or moved installation works too: vantel for the core, vantel-render for
# the renderer and the drawing layer on top of it.
# They name the private libraries' folder, lib/<triplet>/vantel, so they
# lie in the architecture's own pkg-config folder.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(VANTEL_PC_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/pkgconfig)
else()
  set(VANTEL_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()
file(RELATIVE_PATH VANTEL_PC_TO_PREFIX "${CMAKE_INSTALL_PREFIX}/${VANTEL_PC_DIR}" "${CMAKE_INSTALL_PREFIX}")
foreach(pc IN ITEMS vantel vantel-render)
  configure_file("${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in" "${PROJECT_BINARY_DIR}/${pc}.pc" @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/${pc}.pc" DESTINATION ${VANTEL_PC_DIR})
endforeach()

# Desktop integration: MIME type, thumbnailer, viewer entry, examples
# (component tools, package vantel).
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME tools)
install(FILES "${PROJECT_SOURCE_DIR}/data/vantel-palette.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES "${PROJECT_SOURCE_DIR}/data/vantel-palette.thumbnailer" DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
if(VANTEL_BUILD_VIEWER)
  install(FILES "${PROJECT_SOURCE_DIR}/data/vantel-quicklook.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()
install(DIRECTORY "${PROJECT_SOURCE_DIR}/data/examples/" DESTINATION ${CMAKE_INSTALL_DATADIR}/vantel/examples)

# Manual pages and shell completion for each executable. bash and fish load
# a completion by the command's name, so their one file goes in under each.
set(VANTEL_COMMANDS vantel vantel-thumbnailer)
if(VANTEL_BUILD_VIEWER)
  list(APPEND VANTEL_COMMANDS vantel-quicklook)
endif()
set(VANTEL_MANUAL_PAGES)
foreach(command IN LISTS VANTEL_COMMANDS)
  # Compressed as Debian's policy asks (gzip -9n: no name, no time stamp).
  set(page "${PROJECT_BINARY_DIR}/man/${command}.1.gz")
  add_custom_command(OUTPUT "${page}"
                     COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/man"
                     COMMAND gzip -9nc "${PROJECT_SOURCE_DIR}/data/man/${command}.1" > "${page}"
                     DEPENDS "${PROJECT_SOURCE_DIR}/data/man/${command}.1" VERBATIM)
  list(APPEND VANTEL_MANUAL_PAGES "${page}")
  install(FILES "${page}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES "${PROJECT_SOURCE_DIR}/data/completions/vantel.bash"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${command})
  install(FILES "${PROJECT_SOURCE_DIR}/data/completions/vantel.fish"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d RENAME ${command}.fish)
endforeach()
install(FILES "${PROJECT_SOURCE_DIR}/data/completions/_vantel" DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
add_custom_target(vantel_manual_pages ALL DEPENDS ${VANTEL_MANUAL_PAGES})

# Everything an installation or the package holds, without the tests,
# benchmarks and fuzz targets: what ./run.sh builds, so that cmake --install
# and cpack work after it.
get_property(VANTEL_INSTALLED_TARGETS GLOBAL PROPERTY VANTEL_INSTALLED_TARGETS)
add_custom_target(vantel_installable)
add_dependencies(vantel_installable vantel_platform vantel_core vantel_drawing vantel_render vantel_manual_pages
                 ${VANTEL_INSTALLED_TARGETS})
if(TARGET vantelthumbnail)  # the KIO plugin, where KIO's files are installed
  add_dependencies(vantel_installable vantelthumbnail)
endif()
# Refresh the MIME and desktop databases of a real (not staged) installation;
# in the Debian package, dpkg's triggers do it.
install(CODE [[
  if(NOT DEFINED ENV{DESTDIR} OR "$ENV{DESTDIR}" STREQUAL "")
    find_program(VANTEL_UPDATE_MIME update-mime-database)
    if(VANTEL_UPDATE_MIME)
      execute_process(COMMAND "${VANTEL_UPDATE_MIME}" "${CMAKE_INSTALL_PREFIX}/share/mime" OUTPUT_QUIET ERROR_QUIET)
    endif()
    find_program(VANTEL_UPDATE_DESKTOP update-desktop-database)
    if(VANTEL_UPDATE_DESKTOP AND EXISTS "${CMAKE_INSTALL_PREFIX}/share/applications")
      execute_process(COMMAND "${VANTEL_UPDATE_DESKTOP}" "${CMAKE_INSTALL_PREFIX}/share/applications"
                      OUTPUT_QUIET ERROR_QUIET)
    endif()
  endif()
]] COMPONENT refresh)
