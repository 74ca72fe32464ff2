# Third-party libraries, grouped by the room that may use them.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(Freetype REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(simdjson 3.0 CONFIG REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

add_library(outpost_deps_engine INTERFACE)
target_link_libraries(outpost_deps_engine INTERFACE
  Threads::Threads nlohmann_json::nlohmann_json SQLite::SQLite3)

# Only engine/physics includes Bullet; the engine links it privately so its headers reach no
# other room (bench/ asks for it by name to compare against it).
add_library(outpost_deps_physics INTERFACE)
target_link_libraries(outpost_deps_physics INTERFACE PkgConfig::BULLET)

# Only engine/documents includes simdjson (scene, template and record text); linked privately.
add_library(outpost_deps_documents INTERFACE)
target_link_libraries(outpost_deps_documents INTERFACE simdjson::simdjson)

add_library(outpost_deps_platform INTERFACE)
target_link_libraries(outpost_deps_platform INTERFACE CURL::libcurl nlohmann_json::nlohmann_json)

add_library(outpost_deps_framework INTERFACE)
target_link_libraries(outpost_deps_framework INTERFACE
  nlohmann_json::nlohmann_json OpenSSL::Crypto ICU::uc ICU::i18n Freetype::Freetype)

add_library(outpost_deps_game INTERFACE)
target_link_libraries(outpost_deps_game INTERFACE nlohmann_json::nlohmann_json)

add_library(outpost_deps_render INTERFACE)
target_link_libraries(outpost_deps_render INTERFACE PkgConfig::SDL2 PkgConfig::EPOXY)

add_library(outpost_deps_app INTERFACE)
target_link_libraries(outpost_deps_app INTERFACE outpost_deps_render PkgConfig::IMGUI)

# Navigation mesh building and crowd steering. Only engine/navigation includes it; the engine
# links it privately (CMakeLists.txt). Debian ships no package config, so it is found by name.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
add_library(outpost_deps_navigation INTERFACE)
target_include_directories(outpost_deps_navigation SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(outpost_deps_navigation INTERFACE
  ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})
