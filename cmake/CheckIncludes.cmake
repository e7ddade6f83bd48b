# CheckIncludes.cmake: checks every #include of the source tree against the layer table.
#
#   cmake -DSOURCE_DIR=<tree> -DTABLE=<file.md> -P CheckIncludes.cmake
#
# The table is the one in docs/architecture.md: rows of the form
#
#   | `src/gfx` | `base` |
#
# name a folder of the tree (relative to SOURCE_DIR) and the first path components its
# files may include besides their own folder's ("—" for none). An include is checked when
# its first component names one of the table's folders (by its last component) or a name
# some row allows; anything else (the C++ library, system headers, GoogleTest) is not
# ours to check. Folders the table does not list are not checked. The script fails with
# one line per forbidden include, naming the file, the line and the include.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT TABLE)
  message(FATAL_ERROR "CheckIncludes: give -DSOURCE_DIR=<tree> and -DTABLE=<file>")
endif()
if(NOT EXISTS "${TABLE}")
  message(FATAL_ERROR "CheckIncludes: no table file ${TABLE}")
endif()

# Read the table rows.
file(STRINGS "${TABLE}" lines ENCODING UTF-8 REGEX "^\\| *`[A-Za-z0-9_/]+` *\\|")
set(folders "")
set(known "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^\\| *`([A-Za-z0-9_/]+)` *\\|([^|]*)\\|")
    continue()
  endif()
  set(folder "${CMAKE_MATCH_1}")
  set(allowedText "${CMAKE_MATCH_2}")
  string(REGEX MATCHALL "`[A-Za-z0-9_]+`" allowed "${allowedText}")
  list(TRANSFORM allowed REPLACE "`" "")
  get_filename_component(own "${folder}" NAME)
  list(APPEND allowed "${own}")
  string(MAKE_C_IDENTIFIER "${folder}" key)
  set(allowed_${key} "${allowed}")
  list(APPEND folders "${folder}")
  list(APPEND known ${allowed})
endforeach()
if(NOT folders)
  message(FATAL_ERROR "CheckIncludes: ${TABLE} has no layer table")
endif()
list(REMOVE_DUPLICATES known)

set(violations "")
set(checked 0)
foreach(folder IN LISTS folders)
  string(MAKE_C_IDENTIFIER "${folder}" key)
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${folder}")
    list(APPEND violations "${folder}: the table names a folder that does not exist")
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.hpp"
       "${SOURCE_DIR}/${folder}/*.c" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${SOURCE_DIR}/${file}" includes ENCODING UTF-8 REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(include IN LISTS includes)
      if(NOT include MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
        continue()
      endif()
      set(path "${CMAKE_MATCH_1}")
      if(NOT path MATCHES "^([A-Za-z0-9_]+)/")
        continue()
      endif()
      set(first "${CMAKE_MATCH_1}")
      if(NOT first IN_LIST known)
        continue()
      endif()
      math(EXPR checked "${checked} + 1")
      if(NOT first IN_LIST allowed_${key})
        list(APPEND violations "${file}: #include \"${path}\" (${folder} may include ${allowed_${key}})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(LENGTH violations count)
  string(REPLACE ";" "\n  " text "${violations}")
  message(FATAL_ERROR "CheckIncludes: ${count} include(s) against the layer table in ${TABLE}:\n  ${text}")
endif()
message(STATUS "CheckIncludes: ${checked} includes of ${SOURCE_DIR} follow the layer table")
