# The web build's SDL2, SDL2_image and SDL2_ttf (with FreeType): static libraries that scripts/web-libs
# built into its cache, which is on CMAKE_PREFIX_PATH. They stand in for the desktop's pkg-config target.
find_library(HEXPOP_WEB_SDL2 SDL2 REQUIRED)
find_library(HEXPOP_WEB_SDL2_IMAGE SDL2_image REQUIRED)
find_library(HEXPOP_WEB_SDL2_TTF SDL2_ttf REQUIRED)
find_library(HEXPOP_WEB_FREETYPE freetype REQUIRED)
find_path(HEXPOP_WEB_SDL2_INCLUDE SDL.h PATH_SUFFIXES SDL2 REQUIRED)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${HEXPOP_WEB_SDL2_INCLUDE}")
target_link_libraries(PkgConfig::SDL2 INTERFACE "${HEXPOP_WEB_SDL2_IMAGE}" "${HEXPOP_WEB_SDL2_TTF}"
                      "${HEXPOP_WEB_FREETYPE}" "${HEXPOP_WEB_SDL2}")
# Symmetric transfer between routines needs real tail calls.
add_compile_options(-mtail-call)
# The coroutine types come from std::experimental in this libc++ (platform/Compat.h); its compiler
# warns about each use of them.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call)
# Every file of the web build sees the compatibility header first, so code written against the
# standard library builds unchanged where this libc++ lacks a piece (the desktop's has them all).
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/Compat.h")
