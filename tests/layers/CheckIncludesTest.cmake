# The include check checked: a copy of the real tree with one include added must pass
# when the include is allowed and fail, naming the file, when the layer table forbids it.
#
#   cmake -DPROJECT_DIR=<checkout> -DWORK_DIR=<scratch folder> -P CheckIncludesTest.cmake
cmake_minimum_required(VERSION 3.25)

set(checker "${PROJECT_DIR}/cmake/CheckIncludes.cmake")
set(table "${PROJECT_DIR}/docs/architecture.md")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(COPY "${PROJECT_DIR}/src" "${PROJECT_DIR}/host" DESTINATION "${WORK_DIR}")

# file to add | line it holds | PASS or FAIL
set(cases
  "src/gfx/ProbeInclude.h|#include \"canvas/UnitFORM.h\"|FAIL"
  "src/base/ProbeInclude.h|#include \"gfx/Color.h\"|FAIL"
  "src/ui/ProbeInclude.cpp|#include \"boundary/HostSlots.h\"|FAIL"
  "src/canvas/ProbeInclude.cpp|#  include <ixcanvas/plugin.h>|FAIL"
  "src/editors/ProbeInclude.cpp|#include \"canvas/UnitFORM.h\"|FAIL"
  "host/ProbeInclude.cpp|#include \"gfx/Picture.h\"|FAIL"
  "src/gfx/codecs/win32/ProbeInclude.cpp|#include \"ui/Form.h\"|FAIL"
  "src/gfx/ProbeInclude.h|#include \"base/Cp1251.h\"|PASS"
  "src/actions/ProbeInclude.cpp|#include \"canvas/UnitFORM.h\"|PASS"
  "host/ProbeInclude.cpp|#include \"base/Cp1251.h\"|PASS"
  "src/ui/ProbeInclude.cpp|#include <windows.h>|PASS"
  "src/plugin/ProbeInclude.cpp|#include \"editors/EditorRegistry.h\"|PASS")

set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 file)
  list(GET fields 1 line)
  list(GET fields 2 expected)
  file(WRITE "${WORK_DIR}/${file}" "${line}\n")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${WORK_DIR} -DTABLE=${table} -P "${checker}"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(REMOVE "${WORK_DIR}/${file}")
  if(expected STREQUAL "PASS" AND NOT result EQUAL 0)
    list(APPEND failures "${file} with '${line}' should pass:\n${err}")
  elseif(expected STREQUAL "FAIL")
    if(result EQUAL 0)
      list(APPEND failures "${file} with '${line}' should fail but passed")
    else()
      string(FIND "${err}" "${file}: #include" at)
      if(at EQUAL -1)
        list(APPEND failures "${file} with '${line}' failed without naming the file:\n${err}")
      endif()
    endif()
  endif()
endforeach()

# The untouched copy passes.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${WORK_DIR} -DTABLE=${table} -P "${checker}"
  RESULT_VARIABLE result ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  list(APPEND failures "the untouched copy should pass:\n${err}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")

if(failures)
  string(REPLACE ";" "\n" text "${failures}")
  message(FATAL_ERROR "${text}")
endif()
list(LENGTH cases count)
message(STATUS "CheckIncludesTest: ${count} cases as expected")
