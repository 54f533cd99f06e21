# The platform layer: the stand-in for the macOS frameworks, under
# vantel/platform/. Each library below is built from folders of its own.
# Every include is written from the repository's root, so the platform
# could name a core header; tools/check_includes.cmake, run on every
# build, refuses that (and any include that names no file in the tree).
set(VANTEL_INCLUDE_ROOT "${PROJECT_SOURCE_DIR}")

# The sources of a library: every .cpp under the given folders of vantel/.
function(vantel_folder_sources variable)
  set(sources)
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/vantel/${folder}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

add_custom_target(vantel_include_check ALL
  COMMAND "${CMAKE_COMMAND}" -DROOT=${PROJECT_SOURCE_DIR} -P "${PROJECT_SOURCE_DIR}/cmake/VantelIncludeCheck.cmake"
  COMMENT "Checking that every include names a file in the tree and the platform names no core header"
  VERBATIM)

# The private libraries that programs load when they need them (the zip
# and XML readers, the text layout, the window) lie in Debian's place for
# a package's private libraries, lib/<triplet>/vantel. The build tree has
# the installed layout (bin/ and lib/<triplet>/vantel), so that each
# executable is built with the run path it is installed with, relative to
# $ORIGIN: a run path that installing must rewrite is padded by CMake
# with empty entries, which the loader reads as the working folder. Directly under lib/, CPack would give the
# package maintainer scripts that call ldconfig for them.
# The Debian package installs under /usr.
set(VANTEL_PACKAGE_PREFIX /usr)
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(VANTEL_PRIVATE_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/vantel)
else()
  set(VANTEL_PRIVATE_LIBDIR lib/vantel)
endif()
set(VANTEL_PRIVATE_BUILD_DIR "${PROJECT_BINARY_DIR}/${VANTEL_PRIVATE_LIBDIR}")
# The tests, benchmarks and fuzz targets find them by this absolute path;
# the executables set $ORIGIN paths of their own.
set(CMAKE_BUILD_RPATH "${VANTEL_PRIVATE_BUILD_DIR}")

# A private library: a module that links its third-party library normally
# and exports one table, loaded as a whole on first use.
function(vantel_private_module target file_name)
  add_library(${target} MODULE ${ARGN})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${file_name}
    PREFIX lib
    LIBRARY_OUTPUT_DIRECTORY "${VANTEL_PRIVATE_BUILD_DIR}"
    SKIP_BUILD_RPATH ON)
  target_include_directories(${target} PRIVATE "${VANTEL_INCLUDE_ROOT}")
  target_compile_features(${target} PRIVATE cxx_std_20)
  target_link_options(${target} PRIVATE LINKER:--as-needed)
  # Every symbol resolved at link time; clang leaves the sanitizer runtime
  # to the executable.
  if(NOT VANTEL_FUZZ)
    target_link_options(${target} PRIVATE LINKER:-z,defs)
  endif()
  vantel_warnings(${target})
  install(TARGETS ${target} LIBRARY DESTINATION ${VANTEL_PRIVATE_LIBDIR} COMPONENT tools)
  set_property(GLOBAL APPEND PROPERTY VANTEL_INSTALLED_TARGETS ${target})
endfunction()

# vantel_platform: files, JSON, dates, identifiers, Unicode text, colours
# and colour spaces, colour lists. It draws nothing.
vantel_folder_sources(VANTEL_PLATFORM_SOURCES platform/foundation platform/unicode platform/color platform/color_list)
add_library(vantel_platform STATIC ${VANTEL_PLATFORM_SOURCES})
add_library(Vantel::platform ALIAS vantel_platform)
set_target_properties(vantel_platform PROPERTIES EXPORT_NAME platform OUTPUT_NAME vantel_platform)
target_compile_features(vantel_platform PUBLIC cxx_std_20)
target_include_directories(vantel_platform PUBLIC
  $<BUILD_INTERFACE:${VANTEL_INCLUDE_ROOT}>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
# A program built on the installed libraries finds that installation's
# private libraries through its run path.
target_link_options(vantel_platform INTERFACE
  "$<INSTALL_INTERFACE:LINKER:-rpath,$<INSTALL_PREFIX>/${VANTEL_PRIVATE_LIBDIR}>")
target_link_libraries(vantel_platform PRIVATE PkgConfig::JSON PkgConfig::ICU PkgConfig::UUID PkgConfig::COLOR
                                              ${CMAKE_DL_LIBS})
vantel_warnings(vantel_platform)

# The zip reader and the XML reader: minizip (with zlib) and libxml2 (with
# ICU's data and liblzma) cost a run more than reading a palette does; only
# zip- and XML-based palettes need them.
vantel_folder_sources(VANTEL_ZIP_SOURCES platform/zip)
vantel_private_module(vantel_zip vantel-zip ${VANTEL_ZIP_SOURCES})
target_link_libraries(vantel_zip PRIVATE PkgConfig::ZIP)
vantel_folder_sources(VANTEL_XML_SOURCES platform/xml)
vantel_private_module(vantel_xml vantel-xml ${VANTEL_XML_SOURCES})
target_link_libraries(vantel_xml PRIVATE PkgConfig::XML)
add_dependencies(vantel_platform vantel_zip vantel_xml)

# vantel_drawing: images, focus, fonts, texts, PNG. What never draws, such
# as the command line, loads no Cairo, HarfBuzz or FreeType.
vantel_folder_sources(VANTEL_DRAWING_SOURCES platform/drawing)
add_library(vantel_drawing STATIC ${VANTEL_DRAWING_SOURCES})
add_library(Vantel::drawing ALIAS vantel_drawing)
set_target_properties(vantel_drawing PROPERTIES EXPORT_NAME drawing OUTPUT_NAME vantel_drawing)
target_link_libraries(vantel_drawing
  PUBLIC vantel_platform
  PRIVATE PkgConfig::DRAWING)
vantel_warnings(vantel_drawing)

# The text layout: Pango with fontconfig, for the texts the drawing layer
# does not draw itself. Its objects are the tests' too.
vantel_folder_sources(VANTEL_TEXT_LAYOUT_SOURCES platform/text_layout)
add_library(vantel_text_layout_objects OBJECT ${VANTEL_TEXT_LAYOUT_SOURCES})
target_include_directories(vantel_text_layout_objects PUBLIC "${VANTEL_INCLUDE_ROOT}")
target_compile_features(vantel_text_layout_objects PUBLIC cxx_std_20)
target_link_libraries(vantel_text_layout_objects PUBLIC PkgConfig::TEXT PkgConfig::DRAWING)
vantel_warnings(vantel_text_layout_objects)
vantel_private_module(vantel_text_layout vantel-text-layout $<TARGET_OBJECTS:vantel_text_layout_objects>)
target_link_libraries(vantel_text_layout PRIVATE PkgConfig::TEXT PkgConfig::DRAWING)
# Whatever draws needs it built.
add_dependencies(vantel_drawing vantel_text_layout)
