# Every third-party dependency, found once for the whole tree.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(SDL2 REQUIRED)
find_package(glm REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(RecastNavigation REQUIRED)
find_package(ZLIB REQUIRED)

# Debian's Bullet CMake config points at paths that do not exist; pkg-config is right.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(HIREDIS REQUIRED IMPORTED_TARGET hiredis)

# Debian's libstb is a shared library that already holds the implementations;
# never define the STB_*_IMPLEMENTATION macros in this tree.
find_path(STB_INCLUDE_DIR stb/stb_truetype.h REQUIRED)
find_library(STB_LIBRARY stb REQUIRED)
add_library(tarnhold::stb UNKNOWN IMPORTED)
set_target_properties(tarnhold::stb PROPERTIES
  IMPORTED_LOCATION "${STB_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${STB_INCLUDE_DIR}/stb")
