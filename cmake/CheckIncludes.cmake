# Checks the include lines of a source tree against the layering: run as
#   cmake -DSOURCE_DIR=<dir> -P CheckIncludes.cmake
# where <dir> holds one folder per area (src/). Two kinds of include get past the compiler's own guard
# (each area sees only the folders of the areas below it), so they are caught here:
#  - a quoted include with ".." in it, which climbs out of the file's folder into any area at all;
#  - outside platform/, the headers of the libraries only the engine may use (SDL, Box2D, pugixml,
#    SQLite): they sit in the system's include path, where every area finds them.
if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "CheckIncludes: SOURCE_DIR is not a folder: '${SOURCE_DIR}'")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(engine_only "^(SDL[^/]*\\.h|SDL2/.*|box2d/.*|pugixml\\.hpp|pugiconfig\\.hpp|sqlite3\\.h|sqlite3ext\\.h)$")
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
list(SORT files)
set(faults "")
foreach(file ${files})
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
  string(REGEX MATCH "^[^/]+" area "${file}")
  foreach(line ${lines})
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(quote "${CMAKE_MATCH_1}")
    set(header "${CMAKE_MATCH_2}")
    if(quote STREQUAL "\"" AND (header MATCHES "(^|/)\\.\\.(/|$)" OR IS_ABSOLUTE "${header}"))
      list(APPEND faults "${file}: ${line} (reach other areas through their own include path)")
    elseif(NOT area STREQUAL "platform" AND header MATCHES "${engine_only}")
      list(APPEND faults "${file}: ${line} (only src/platform may use this library)")
    endif()
  endforeach()
endforeach()

list(LENGTH files count)
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "includes that break the layering:\n  ${text}")
endif()
message(STATUS "includes: ${count} files keep the layering")
