# Run on every build (cmake -DROOT=... -P): each quoted include names a file
# by its path from the repository's root, and the platform layer includes
# nothing of the layers above it.
file(GLOB_RECURSE sources "${ROOT}/vantel/*.[ch]pp" "${ROOT}/tests/*.[ch]pp" "${ROOT}/bench/*.[ch]pp"
                          "${ROOT}/fuzz/*.[ch]pp")
set(faults)
foreach(source IN LISTS sources)
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  file(RELATIVE_PATH name "${ROOT}" "${source}")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${line}")
    if(NOT EXISTS "${ROOT}/${included}")
      list(APPEND faults "${name}: \"${included}\" is no file under the repository's root")
    endif()
    if(name MATCHES "^vantel/platform/" AND NOT included MATCHES "^vantel/platform/")
      list(APPEND faults "${name}: the platform layer includes \"${included}\"")
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n" faults)
  message(FATAL_ERROR "${faults}")
endif()
