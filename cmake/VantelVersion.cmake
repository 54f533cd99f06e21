# The version lives in vantel/core/version.hpp; CMake reads it from there.
set(VANTEL_VERSION_HEADER "${CMAKE_CURRENT_LIST_DIR}/../vantel/core/version.hpp")
function(vantel_read_version out)
  file(STRINGS "${VANTEL_VERSION_HEADER}" lines
       REGEX "#define VANTEL_VERSION_(MAJOR|MINOR|PATCH) ")
  foreach(line IN LISTS lines)
    if(line MATCHES "VANTEL_VERSION_(MAJOR|MINOR|PATCH) ([0-9]+)")
      set(${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    endif()
  endforeach()
  set(${out} "${MAJOR}.${MINOR}.${PATCH}" PARENT_SCOPE)
endfunction()
