# The KIO thumbnail plugin (vantel/kde/): Dolphin on KDE Frameworks 5 runs
# no .thumbnailer files, only KIO's plugins. Built with KDE's own CMake
# modules against KDE Frameworks 6, or 5.100 and later (the first with
# KIO::ThumbnailCreator); AUTO builds it where KIO's development files are
# installed. It is the package vantel-kde (component kde), so that a GNOME
# desktop is not asked to install Qt.
set(VANTEL_BUILD_KDE AUTO CACHE STRING "Build the KIO thumbnail plugin for KDE: AUTO, ON or OFF")
set_property(CACHE VANTEL_BUILD_KDE PROPERTY STRINGS AUTO ON OFF)
set(VANTEL_KDE_PLUGIN OFF)

# In a function: KDE's modules set install folders and compiler settings of
# their own, which stay in its scope.
function(vantel_kde_plugin)
  if(VANTEL_BUILD_KDE STREQUAL "OFF")
    return()
  endif()
  # KIO's worker is not instrumented: a plugin built for the sanitizers or
  # libFuzzer could not be loaded by it.
  if(VANTEL_SANITIZE OR VANTEL_FUZZ)
    message(STATUS "No KIO thumbnail plugin in an instrumented build")
    return()
  endif()
  set(major)
  find_package(ECM 5.100 QUIET NO_MODULE)
  if(ECM_FOUND)
    find_package(KF6KIO 6.0 QUIET)
    if(KF6KIO_FOUND)
      set(major 6)
    else()
      find_package(KF5KIO 5.100 QUIET)
      if(KF5KIO_FOUND)
        set(major 5)
      endif()
    endif()
  endif()
  if(NOT major)
    set(missing "KIO's development files are not installed (scripts/install-deps.sh test installs them)")
    if(VANTEL_BUILD_KDE STREQUAL "ON")
      message(FATAL_ERROR "VANTEL_BUILD_KDE is ON, but ${missing}")
    endif()
    message(STATUS "No KIO thumbnail plugin: ${missing}")
    return()
  endif()
  message(STATUS "KIO thumbnail plugin: KDE Frameworks ${major}")
  # kcoreaddons_add_plugin, named rather than left to KIO's dependencies.
  find_package(KF${major}CoreAddons REQUIRED)

  set(QT_MAJOR_VERSION ${major})
  list(APPEND CMAKE_MODULE_PATH ${ECM_MODULE_PATH})
  # Qt's plugin folder relative to Qt's prefix: under /usr (the Debian
  # package) it is where Qt looks for plugins, under any other prefix the
  # same layout, for QT_PLUGIN_PATH to name. KDE's own switch
  # KDE_INSTALL_USE_QT_SYS_PATHS=ON puts it in Qt's folder itself, so that
  # an installation under /usr/local is found without QT_PLUGIN_PATH.
  include(ECMQueryQt)
  ecm_query_qt(qt_prefix QT_INSTALL_PREFIX)
  ecm_query_qt(qt_plugins QT_INSTALL_PLUGINS)
  if(KDE_INSTALL_USE_QT_SYS_PATHS)
    set(KDE_INSTALL_QTPLUGINDIR "${qt_plugins}")
  else()
    file(RELATIVE_PATH qt_plugins "${qt_prefix}" "${qt_plugins}")
    set(KDE_INSTALL_QTPLUGINDIR "${qt_plugins}" CACHE PATH "Qt plugins")
  endif()
  # Left alone, KDE's install folders make ECM's prefix the project's default.
  set(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT FALSE)
  include(KDEInstallDirs)
  set(namespace "kf${major}/thumbcreator")
  set(VANTEL_KDE_MAJOR ${major} PARENT_SCOPE)

  # The metadata lists the MIME types of the thumbnailer's own entry.
  file(STRINGS "${PROJECT_SOURCE_DIR}/data/vantel-palette.thumbnailer" types REGEX "^MimeType=")
  # One line, its separators escaped by file(STRINGS): made a list here.
  string(REGEX REPLACE "^MimeType=" "" types "${types}")
  string(REPLACE "\\;" ";" types "${types}")
  list(FILTER types EXCLUDE REGEX "^$")
  list(JOIN types "\",\n            \"" types)
  set(VANTEL_KDE_MIME_TYPES "\"${types}\"")
  set(json "${PROJECT_BINARY_DIR}/kde/vantelthumbnail.json")
  configure_file("${PROJECT_SOURCE_DIR}/vantel/kde/vantelthumbnail.json.in" "${json}" @ONLY)

  # The build tree has the installed layout under a relative folder, so
  # that the plugin finds the private libraries through one run path,
  # relative to $ORIGIN, in both; a plugin in Qt's own folder gets the
  # installed libraries' absolute folder (built, the build tree's).
  if(IS_ABSOLUTE "${KDE_INSTALL_PLUGINDIR}")
    set(build_plugins "${PROJECT_BINARY_DIR}/lib/qt${major}/plugins")
    set(rpath INSTALL_RPATH "${CMAKE_INSTALL_PREFIX}/${VANTEL_PRIVATE_LIBDIR}")
    # That folder is outside every prefix: an installation into another
    # prefix than the configured one (a test's private one) stops here
    # rather than write into Qt's folder.
    install(CODE "
      if(NOT CMAKE_INSTALL_PREFIX STREQUAL \"${CMAKE_INSTALL_PREFIX}\")
        message(FATAL_ERROR \"This build installs the KIO plugin into Qt's own folder (KDE_INSTALL_USE_QT_SYS_PATHS) \"
                            \"and so only under ${CMAKE_INSTALL_PREFIX}, not \${CMAKE_INSTALL_PREFIX}\")
      endif()" COMPONENT kde)
  else()
    set(build_plugins "${PROJECT_BINARY_DIR}/${KDE_INSTALL_PLUGINDIR}")
    file(RELATIVE_PATH to_private "/${KDE_INSTALL_PLUGINDIR}/${namespace}" "/${VANTEL_PRIVATE_LIBDIR}")
    set(rpath BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "\$ORIGIN/${to_private}")
  endif()
  set(VANTEL_KDE_BUILD_PLUGIN_DIR "${build_plugins}" PARENT_SCOPE)
  set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${build_plugins}")
  set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME kde)
  set(CMAKE_AUTOMOC ON)
  vantel_folder_sources(sources kde)
  kcoreaddons_add_plugin(vantelthumbnail SOURCES ${sources} INSTALL_NAMESPACE "${namespace}")
  set_property(TARGET vantelthumbnail APPEND PROPERTY AUTOGEN_TARGET_DEPENDS "${json}")
  target_include_directories(vantelthumbnail PRIVATE "${PROJECT_BINARY_DIR}/kde")
  # The entry's drawing first: it calls the deliverable's description.
  target_link_libraries(vantelthumbnail PRIVATE KF${major}::KIOGui vantel_thumbnail_drawing vantel_thumbnail
                                                vantel_drawing)
  # The plugin's file name is its identifier in the preview settings: no "lib".
  set_target_properties(vantelthumbnail PROPERTIES PREFIX "" ${rpath})
  # Our static libraries' symbols stay inside the plugin, whatever else the
  # worker has loaded.
  target_link_options(vantelthumbnail PRIVATE LINKER:--as-needed LINKER:-z,defs LINKER:--exclude-libs,ALL)
  vantel_warnings(vantelthumbnail)
  add_dependencies(vantelthumbnail vantel_text_layout vantel_zip vantel_xml)
endfunction()

vantel_kde_plugin()
if(VANTEL_KDE_MAJOR)
  set(VANTEL_KDE_PLUGIN ON)
endif()
