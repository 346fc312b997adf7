# The web version: hexpop.js, hexpop.wasm and hexpop.data (the data folder and the font, preloaded into
# the page's file system at the paths the desktop reads), beside our own page, in one static folder.
set(HEXPOP_WEB_OUT "${CMAKE_BINARY_DIR}/site")
set(HEXPOP_FONT_DIR /usr/share/fonts/truetype/dejavu)
set_target_properties(hexpop PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${HEXPOP_WEB_OUT}" SUFFIX ".js")
target_link_options(hexpop PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  -sEXPORTED_FUNCTIONS=_main,_hexpop_dump,_hexpop_locate,_hexpop_frame_times,_hexpop_loop_state -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/runtime-helpers.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/Levels@/data/Levels"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/art@/data/art"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/privacy@/data/privacy"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/locale@/data/locale"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts@/data/fonts"
  "SHELL:--exclude-file *.txt"
  "SHELL:--preload-file ${HEXPOP_FONT_DIR}/DejaVuSans.ttf@${HEXPOP_FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${HEXPOP_FONT_DIR}/DejaVuSans-Bold.ttf@${HEXPOP_FONT_DIR}/DejaVuSans-Bold.ttf"
  "SHELL:--exclude-file README.md")
file(GLOB HEXPOP_WEB_DATA CONFIGURE_DEPENDS data/Levels/* data/art/* data/privacy/*)
# The catalogues and the cut-down CJK fonts are made by po/ before the data is packed.
add_dependencies(hexpop hexpop_catalogues hexpop_fonts)
set_property(TARGET hexpop APPEND PROPERTY LINK_DEPENDS ${HEXPOP_WEB_DATA})
set(HEXPOP_WEB_PAGE "")
foreach(file index.html hexpop-page.js)
  add_custom_command(OUTPUT "${HEXPOP_WEB_OUT}/${file}"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/${file}" "${HEXPOP_WEB_OUT}/${file}"
    DEPENDS "${CMAKE_SOURCE_DIR}/web/${file}")
  list(APPEND HEXPOP_WEB_PAGE "${HEXPOP_WEB_OUT}/${file}")
endforeach()
# The privacy notice is a page of the site too, opened in a tab beside the game's.
add_custom_command(OUTPUT "${HEXPOP_WEB_OUT}/privacy/index.html"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/data/privacy/index.html" "${HEXPOP_WEB_OUT}/privacy/index.html"
  DEPENDS "${CMAKE_SOURCE_DIR}/data/privacy/index.html")
list(APPEND HEXPOP_WEB_PAGE "${HEXPOP_WEB_OUT}/privacy/index.html")
add_custom_target(hexpop_page ALL DEPENDS ${HEXPOP_WEB_PAGE})
set_property(TARGET hexpop APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/runtime-helpers.js")
