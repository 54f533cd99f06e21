find_package(PkgConfig REQUIRED)
find_package(simdjson REQUIRED CONFIG)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc)
pkg_check_modules(UUID REQUIRED IMPORTED_TARGET uuid)
