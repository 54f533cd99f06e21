# The Debian packages, made by `cpack -G DEB` in a build folder: `vantel`
# (the executables and their desktop data), `libvantel-dev` (libraries,
# headers, CMake package, pkg-config file) and, where the KIO plugin is
# built, `vantel-kde` (the plugin alone, so that only KDE pulls in Qt). dpkg-shlibdeps computes the
# run-time dependencies; shared-mime-info's and desktop-file-utils' dpkg
# triggers refresh the MIME and desktop databases, so there are no
# maintainer scripts.
set(VANTEL_DEB_DOC_FILES "${PROJECT_SOURCE_DIR}/data/debian/copyright")
set(VANTEL_DEB_CHANGELOG "${PROJECT_BINARY_DIR}/debian/changelog.gz")
add_custom_command(OUTPUT "${VANTEL_DEB_CHANGELOG}"
                   COMMAND gzip -9nc "${PROJECT_SOURCE_DIR}/data/debian/changelog" > "${VANTEL_DEB_CHANGELOG}"
                   DEPENDS "${PROJECT_SOURCE_DIR}/data/debian/changelog" VERBATIM)
add_custom_target(vantel_deb_changelog ALL DEPENDS "${VANTEL_DEB_CHANGELOG}")
set(VANTEL_PACKAGE_COMPONENTS vantel=tools libvantel-dev=dev)
if(VANTEL_KDE_PLUGIN)
  list(APPEND VANTEL_PACKAGE_COMPONENTS vantel-kde=kde)
endif()
foreach(package_component IN LISTS VANTEL_PACKAGE_COMPONENTS)
  string(REPLACE "=" ";" package_component "${package_component}")
  list(GET package_component 0 package)
  list(GET package_component 1 component)
  install(FILES ${VANTEL_DEB_DOC_FILES} "${VANTEL_DEB_CHANGELOG}"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantel)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Vantel developers <developers@vantel.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${VANTEL_PACKAGE_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL tools dev)
if(VANTEL_KDE_PLUGIN)
  list(APPEND CPACK_COMPONENTS_ALL kde)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vantel.example/")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME vantel)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_TOOLS_PACKAGE_RECOMMENDS "fonts-noto-color-emoji, fonts-droid-fallback")
set(CPACK_DEBIAN_TOOLS_DESCRIPTION "palette previews for the Linux desktop
Thumbnails in the file manager, a quick-look preview window and a command
line for colour-palette files: GIMP, Inkscape and Krita palettes, Adobe
swatch exchange, Photoshop swatches and colour tables, LibreOffice colour
tables, Procreate swatches, macOS colour lists and palette documents.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libvantel-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
# The drawing layer loads the text layout library from the tools package.
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "vantel (= ${PROJECT_VERSION}), ${VANTEL_DEB_DEV_DEPENDS}")
set(CPACK_DEBIAN_DEV_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DEV_DESCRIPTION "palette models, readers, conversions and pictures (development files)
The static libraries of the Vantel palette tools (vantel_core and
vantel_platform; vantel_render and vantel_drawing for palette pictures),
their headers, a CMake package and pkg-config files.")

# The plugin loads the text layout, zip and XML libraries of the tools
# package and draws the types its MIME data defines.
set(CPACK_DEBIAN_KDE_PACKAGE_NAME vantel-kde)
set(CPACK_DEBIAN_KDE_PACKAGE_SECTION kde)
set(CPACK_DEBIAN_KDE_PACKAGE_DEPENDS "vantel (= ${PROJECT_VERSION})")
# KIO's thumbnail worker, which loads the plugin.
set(CPACK_DEBIAN_KDE_PACKAGE_RECOMMENDS "kio-extras")
set(CPACK_DEBIAN_KDE_PACKAGE_ENHANCES "dolphin")
set(CPACK_DEBIAN_KDE_DESCRIPTION "palette thumbnails for Dolphin and KDE programs
A KIO thumbnail plugin that shows colour-palette files in Dolphin and in
every KDE program that previews files, with the picture of the Vantel
thumbnailer: GIMP, Inkscape and Krita palettes, Adobe swatch exchange,
Photoshop swatches and colour tables, LibreOffice colour tables, Procreate
swatches, macOS colour lists and palette documents.")
include(CPack)
