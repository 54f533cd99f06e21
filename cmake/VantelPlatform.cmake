# The platform layer: the stand-in for the macOS frameworks. It knows
# nothing of palettes, and the build proves it: its include path holds only
# its own headers, under <vantel/platform/...>, through a link in the build
# tree. The core's headers get a link of their own, beside it.
set(VANTEL_INCLUDE_ROOT "${PROJECT_BINARY_DIR}/include")
foreach(layer platform core)
  file(MAKE_DIRECTORY "${VANTEL_INCLUDE_ROOT}/${layer}/vantel")
  file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${layer}" "${VANTEL_INCLUDE_ROOT}/${layer}/vantel/${layer}" SYMBOLIC)
endforeach()

file(GLOB_RECURSE VANTEL_PLATFORM_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/platform/*.cpp")
list(FILTER VANTEL_PLATFORM_SOURCES EXCLUDE REGEX "/platform/(extension|appkit/text_layout)/")
# The font set-up is the text layout library's; fontconfig's definitions
# that load it on first use are the thumbnailer's (VantelStaticCairo.cmake).
list(REMOVE_ITEM VANTEL_PLATFORM_SOURCES "${PROJECT_SOURCE_DIR}/platform/appkit/internal/font_setup.cpp"
                                         "${PROJECT_SOURCE_DIR}/platform/appkit/internal/fontconfig_library.cpp")

# The libraries loaded only when needed (the preview window, the text
# layout) lie in Debian's place for a package's private libraries,
# lib/<triplet>/vantel, and beside the executables' in the build tree.
# Directly under lib/, CPack would give the package maintainer scripts
# that call ldconfig for them.
# The Debian package installs under /usr.
set(VANTEL_PACKAGE_PREFIX /usr)
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(VANTEL_PRIVATE_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/vantel)
else()
  set(VANTEL_PRIVATE_LIBDIR lib/vantel)
endif()
set(VANTEL_PRIVATE_BUILD_DIR "${PROJECT_BINARY_DIR}/${VANTEL_PRIVATE_LIBDIR}")
# Every program built here finds them first in the build tree.
list(APPEND CMAKE_BUILD_RPATH "${VANTEL_PRIVATE_BUILD_DIR}")

# The drawing layer (images, focus, fonts, text, PNG) is a library of its
# own, so that what never draws, such as the command line, loads no Cairo,
# Pango or fontconfig. A source that makes images or draws belongs here.
set(VANTEL_DRAWING_SOURCES)
foreach(source IN ITEMS drawing.cpp drawing_record.cpp font.cpp graphics_context.cpp image.cpp png_encoder.cpp
                        views.cpp internal/direct_text.cpp internal/system_face.cpp internal/text_layout.cpp)
  list(APPEND VANTEL_DRAWING_SOURCES "${PROJECT_SOURCE_DIR}/platform/appkit/${source}")
endforeach()
list(REMOVE_ITEM VANTEL_PLATFORM_SOURCES ${VANTEL_DRAWING_SOURCES})

add_library(vantel_platform STATIC ${VANTEL_PLATFORM_SOURCES})
add_library(Vantel::platform ALIAS vantel_platform)
set_target_properties(vantel_platform PROPERTIES EXPORT_NAME platform OUTPUT_NAME vantel_platform)
target_compile_features(vantel_platform PUBLIC cxx_std_20)
target_include_directories(vantel_platform PUBLIC
  $<BUILD_INTERFACE:${VANTEL_INCLUDE_ROOT}/platform>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_link_libraries(vantel_platform PRIVATE ${CMAKE_DL_LIBS})
# The third-party libraries: their headers only; they are loaded on first
# use. ICU through its C API alone, whose functions have stubs; its C++
# classes would need the library linked.
target_include_directories(vantel_platform SYSTEM PRIVATE ${CONTAINERS_INCLUDE_DIRS} ${ICU_INCLUDE_DIRS}
                                                          ${COLOR_INCLUDE_DIRS} ${UUID_INCLUDE_DIRS}
                                                          ${JSON_INCLUDE_DIRS})
target_compile_definitions(vantel_platform PRIVATE U_SHOW_CPLUSPLUS_API=0 ${VANTEL_LOADED_SONAME_DEFINITIONS})
# Programs built on the installed static libraries find the private ones
# where this build installs them and where the Debian package does.
set(VANTEL_PRIVATE_LIBRARY_DIRS "${CMAKE_INSTALL_PREFIX}/${VANTEL_PRIVATE_LIBDIR}")
if(NOT CMAKE_INSTALL_PREFIX STREQUAL VANTEL_PACKAGE_PREFIX)
  string(APPEND VANTEL_PRIVATE_LIBRARY_DIRS ":${VANTEL_PACKAGE_PREFIX}/${VANTEL_PRIVATE_LIBDIR}")
endif()
set_source_files_properties("${PROJECT_SOURCE_DIR}/platform/foundation/internal/private_library.cpp" PROPERTIES
  COMPILE_DEFINITIONS "VANTEL_PRIVATE_LIBRARY_DIRS=\"${VANTEL_PRIVATE_LIBRARY_DIRS}\"")
vantel_warnings(vantel_platform)

add_library(vantel_drawing STATIC ${VANTEL_DRAWING_SOURCES})
add_library(Vantel::drawing ALIAS vantel_drawing)
set_target_properties(vantel_drawing PROPERTIES EXPORT_NAME drawing OUTPUT_NAME vantel_drawing)
target_link_libraries(vantel_drawing
  PUBLIC vantel_platform
  PRIVATE PkgConfig::DRAWING)
vantel_warnings(vantel_drawing)

# The text layout library: Pango, for the texts the drawing layer does not
# draw itself. Programs load it when they first need it.
add_library(vantel_text_layout MODULE platform/appkit/text_layout/pango_text_layout.cpp
                                      platform/appkit/internal/font_setup.cpp
                                      platform/appkit/internal/system_face.cpp)
set_target_properties(vantel_text_layout PROPERTIES
  OUTPUT_NAME vantel-text-layout
  LIBRARY_OUTPUT_DIRECTORY "${VANTEL_PRIVATE_BUILD_DIR}")
target_include_directories(vantel_text_layout PRIVATE "${VANTEL_INCLUDE_ROOT}/platform")
target_compile_features(vantel_text_layout PRIVATE cxx_std_20)
target_link_libraries(vantel_text_layout PRIVATE PkgConfig::TEXT PkgConfig::DRAWING)
target_link_options(vantel_text_layout PRIVATE LINKER:--as-needed)
# Every symbol resolved at link time; clang leaves the sanitizer runtime to
# the executable.
if(NOT VANTEL_FUZZ)
  target_link_options(vantel_text_layout PRIVATE LINKER:-z,defs)
endif()
vantel_warnings(vantel_text_layout)
# Whatever draws needs it built.
add_dependencies(vantel_drawing vantel_text_layout)
install(TARGETS vantel_text_layout LIBRARY DESTINATION ${VANTEL_PRIVATE_LIBDIR} COMPONENT tools)
