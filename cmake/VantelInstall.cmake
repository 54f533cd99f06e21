include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS vantel_core EXPORT VantelTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY "${PROJECT_SOURCE_DIR}/core" "${PROJECT_SOURCE_DIR}/platform"
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vantel
        FILES_MATCHING PATTERN "*.hpp")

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

# The pkg-config file finds the prefix relative to itself, so a staged or
# moved installation works too.
file(RELATIVE_PATH VANTEL_PC_TO_PREFIX "${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig" "${CMAKE_INSTALL_PREFIX}")
configure_file("${PROJECT_SOURCE_DIR}/cmake/vantel.pc.in"
               "${PROJECT_BINARY_DIR}/vantel.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/vantel.pc"
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
