# Cairo linked into the thumbnailer. Debian's shared Cairo brings the X11
# and XCB libraries along (ten of them), which cost a file manager more, on
# every thumbnail, than drawing the picture does; the thumbnailer draws into
# memory only. So it takes the image and FreeType parts of Debian's
# libcairo.a and pixman's archive, every public function of those forced in
# (so that the shared Cairo is never needed), and exports them: the text
# layout library's Pango, which links the shared Cairo, then calls the
# thumbnailer's copy, one Cairo for the process. Where the archives are
# missing, the thumbnailer links the shared Cairo like everything else.
find_file(VANTEL_CAIRO_ARCHIVE libcairo.a PATHS ${DRAWING_LIBRARY_DIRS} NO_DEFAULT_PATH)
find_file(VANTEL_PIXMAN_ARCHIVE libpixman-1.a PATHS ${DRAWING_LIBRARY_DIRS} NO_DEFAULT_PATH)
add_library(vantel_static_cairo INTERFACE)
set(VANTEL_THUMBNAILER_HOLDS_CAIRO OFF)
find_package(Threads REQUIRED)
if(VANTEL_CAIRO_ARCHIVE AND VANTEL_PIXMAN_ARCHIVE AND CMAKE_NM)
  execute_process(COMMAND "${CMAKE_NM}" -A --defined-only "${VANTEL_CAIRO_ARCHIVE}"
                  OUTPUT_VARIABLE cairo_symbols ERROR_QUIET)
  string(REGEX MATCHALL "[^\n]+" cairo_symbol_lines "${cairo_symbols}")
  set(forced)
  foreach(line IN LISTS cairo_symbol_lines)
    # "archive:member.o:address T name"; the window-system and document
    # surfaces stay out, with the libraries they need.
    if(line MATCHES ":(cairo[^:]*)\\.o: ?[0-9a-f]+ T (cairo_[A-Za-z0-9_]+)$")
      set(member "${CMAKE_MATCH_1}")
      set(function "${CMAKE_MATCH_2}")
      if(NOT member MATCHES "^cairo-(xlib|xcb|ps-|pdf|svg|script|tee)")
        list(APPEND forced "LINKER:--undefined=${function}")
      endif()
    endif()
  endforeach()
  list(LENGTH forced forced_count)
  if(forced_count GREATER 100)
    # Link options come before the objects and libraries: the archives are
    # read first, and the shared Cairo later on the line is left unneeded.
    target_link_options(vantel_static_cairo INTERFACE ${forced} "LINKER:--export-dynamic-symbol=cairo_*"
                        "${VANTEL_CAIRO_ARCHIVE}" "${VANTEL_PIXMAN_ARCHIVE}")
    # What those parts of the archive call, shared; fontconfig through
    # definitions that load it when first called.
    pkg_check_modules(STATIC_CAIRO_NEEDS REQUIRED IMPORTED_TARGET freetype2 libpng zlib)
    pkg_check_modules(STATIC_CAIRO_FONTCONFIG REQUIRED fontconfig)
    find_library(VANTEL_FONTCONFIG_LIBRARY fontconfig HINTS ${STATIC_CAIRO_FONTCONFIG_LIBRARY_DIRS} REQUIRED)
    execute_process(COMMAND "${CMAKE_OBJDUMP}" -p "${VANTEL_FONTCONFIG_LIBRARY}" OUTPUT_VARIABLE dump)
    if(NOT dump MATCHES "SONAME +([^ \n]+)")
      message(FATAL_ERROR "no SONAME in ${VANTEL_FONTCONFIG_LIBRARY}")
    endif()
    set(fontconfig_stubs "${PROJECT_SOURCE_DIR}/platform/appkit/internal/fontconfig_library.cpp")
    target_sources(vantel_static_cairo INTERFACE "${fontconfig_stubs}")
    set_source_files_properties("${fontconfig_stubs}" PROPERTIES
      COMPILE_DEFINITIONS "VANTEL_LIBFONTCONFIG_SONAME=\"${CMAKE_MATCH_1}\""
      INCLUDE_DIRECTORIES "${VANTEL_INCLUDE_ROOT}/platform;${STATIC_CAIRO_FONTCONFIG_INCLUDE_DIRS};${STATIC_CAIRO_NEEDS_INCLUDE_DIRS}")
    target_link_libraries(vantel_static_cairo INTERFACE PkgConfig::STATIC_CAIRO_NEEDS Threads::Threads m ${CMAKE_DL_LIBS})
    set(VANTEL_THUMBNAILER_HOLDS_CAIRO ON)
    message(STATUS "The thumbnailer links Cairo's archive (${forced_count} functions)")
  endif()
endif()
