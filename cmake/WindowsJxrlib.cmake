# ix_windows_jxrlib(<target>)
#
# Windows has a JPEG XR encoder in WIC, but wine's WIC has none, and the plug-in must write
# JPEG XR wherever it runs: jxrlib is linked in statically. It is cross-built here, at
# configure time, with the same mingw-w64 toolchain as the plug-in, from Debian's source
# package, never from a binary made elsewhere. jxrlib has no build of its own that
# suits (a Unix Makefile for shared libraries, Visual Studio projects): our CMake list
# (cmake/debian/jxrlib) builds its library sources with the macros Debian's build uses.
#
# The build is cached outside the checkout, keyed by the source package's version, the
# target triplet and our CMake list (IX_DEPS_CACHE, default ~/.cache/ixcanvas), as for
# OpenJPEG (cmake/WindowsOpenJpeg.cmake); a lock file keeps two configures apart.
#
# When apt fetches the upstream tarball but not Debian's part of the package (a partial
# mirror), the upstream sources are built as they are (apt has checked the tarball against
# the package's description) and the configure says so. When nothing can be fetched and
# nothing is cached, <target> is not defined: the DLL is built without jxrlib and JPEG XR
# is written by WIC, where there is an encoder.

function(ix_windows_jxrlib target)
  if(DEFINED ENV{IX_DEPS_CACHE})
    set(cache "$ENV{IX_DEPS_CACHE}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(cache "$ENV{XDG_CACHE_HOME}/ixcanvas")
  else()
    set(cache "$ENV{HOME}/.cache/ixcanvas")
  endif()
  set(triplet "${IX_MINGW_TRIPLET}")
  set(list_dir "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/debian/jxrlib")
  file(READ "${list_dir}/CMakeLists.txt" list_text)
  string(SHA256 recipe "${list_text}")
  string(SUBSTRING "${recipe}" 0 12 recipe)

  set(version "")
  find_program(IX_APT_CACHE apt-cache)
  if(IX_APT_CACHE)
    execute_process(COMMAND ${IX_APT_CACHE} showsrc jxrlib OUTPUT_VARIABLE answer ERROR_QUIET)
    string(REGEX MATCHALL "\nVersion: [^\n]+" versions "\n${answer}")
    list(TRANSFORM versions REPLACE "\nVersion: " "")
    list(SORT versions COMPARE NATURAL ORDER DESCENDING)
    if(versions)
      list(GET versions 0 version)
    endif()
  endif()

  set(prefix "")
  if(version)
    string(REPLACE ":" "_" safe "${version}")
    set(prefix "${cache}/jxrlib-${safe}-${recipe}-${triplet}")
    if(NOT EXISTS "${prefix}/lib/libjxr.a")
      file(MAKE_DIRECTORY "${cache}")
      file(LOCK "${cache}/jxrlib.lock" GUARD FUNCTION TIMEOUT 1800)
      if(NOT EXISTS "${prefix}/lib/libjxr.a")
        _ix_build_jxrlib("${cache}" "${version}" "${safe}" "${prefix}" "${list_dir}")
      endif()
    endif()
  endif()
  if(NOT prefix OR NOT EXISTS "${prefix}/lib/libjxr.a")
    file(GLOB cached LIST_DIRECTORIES true "${cache}/jxrlib-*-${recipe}-${triplet}")
    list(SORT cached COMPARE NATURAL ORDER DESCENDING)
    set(prefix "")
    foreach(candidate IN LISTS cached)
      if(EXISTS "${candidate}/lib/libjxr.a")
        set(prefix "${candidate}")
        break()
      endif()
    endforeach()
  endif()
  if(NOT prefix)
    message(STATUS "JPEG XR for Windows: no jxrlib (apt cannot fetch the source package jxrlib and nothing is "
                   "cached in ${cache}); JPEG XR is written by WIC")
    return()
  endif()

  # The headers are not the target's interface: their folder holds a guiddef.h of jxrlib's
  # own, which must not stand in for Windows' one in other files, and they need __ANSI__,
  # which changes the C runtime's headers. Only the files that use jxrlib get them, from
  # the target's IX_JXR_INCLUDE_DIR and IX_JXR_DEFINITIONS.
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(
    ${target} PROPERTIES IMPORTED_LOCATION "${prefix}/lib/libjxr.a" IX_JXR_INCLUDE_DIR "${prefix}/include/jxrlib"
                         IX_JXR_DEFINITIONS "__ANSI__;DISABLE_PERF_MEASUREMENT")
endfunction()

function(_ix_build_jxrlib cache version safe prefix list_dir)
  set(sources "${cache}/src/jxrlib-${safe}")
  set(tree "${sources}/tree")
  string(TIMESTAMP started "%s")
  if(NOT EXISTS "${tree}/jxrgluelib/JXRGlue.c")
    file(REMOVE_RECURSE "${sources}")
    file(MAKE_DIRECTORY "${sources}")
    message(STATUS "JPEG XR for Windows: fetching Debian's source package jxrlib ${version}")
    execute_process(COMMAND apt-get source --download-only "jxrlib=${version}" WORKING_DIRECTORY "${sources}"
                    RESULT_VARIABLE fetch_failed OUTPUT_QUIET ERROR_QUIET)
    file(GLOB dsc "${sources}/*.dsc")
    file(GLOB upstream "${sources}/*.orig.tar.*")
    if(NOT fetch_failed AND dsc)
      # Unpacks the upstream tarball and applies Debian's patches.
      execute_process(COMMAND dpkg-source --no-check -x "${dsc}" "${tree}" RESULT_VARIABLE failed OUTPUT_QUIET)
      if(failed)
        message(FATAL_ERROR "JPEG XR for Windows: dpkg-source cannot unpack ${dsc}")
      endif()
    elseif(dsc AND upstream)
      message(STATUS "JPEG XR for Windows: apt fetched only the upstream tarball of jxrlib ${version}; building it "
                     "without Debian's patches")
      file(MAKE_DIRECTORY "${tree}")
      execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${upstream}" WORKING_DIRECTORY "${tree}"
                      RESULT_VARIABLE failed)
      file(GLOB inner LIST_DIRECTORIES true "${tree}/*")
      list(LENGTH inner count)
      if(count EQUAL 1 AND IS_DIRECTORY "${inner}") # a tarball with one top folder
        file(RENAME "${inner}" "${sources}/upstream")
        file(REMOVE_RECURSE "${tree}")
        file(RENAME "${sources}/upstream" "${tree}")
      endif()
      if(failed OR NOT EXISTS "${tree}/jxrgluelib/JXRGlue.c")
        message(FATAL_ERROR "JPEG XR for Windows: cannot unpack ${upstream}")
      endif()
    else()
      file(REMOVE_RECURSE "${sources}")
      return()
    endif()
  endif()

  set(work "${sources}/build-${IX_MINGW_TRIPLET}")
  file(REMOVE_RECURSE "${work}")
  set(flags "")
  if(IX_MINGW_TRIPLET MATCHES "^i686")
    set(flags "-msse2 -mfpmath=sse")
  endif()
  set(launcher "")
  if(IX_CCACHE)
    set(launcher "-DCMAKE_C_COMPILER_LAUNCHER=${IX_CCACHE}")
  endif()
  message(STATUS "JPEG XR for Windows: building jxrlib ${version} for ${IX_MINGW_TRIPLET} into ${prefix}")
  execute_process(
    COMMAND
      ${CMAKE_COMMAND} -Wno-dev -S "${list_dir}" -B "${work}" -G Ninja "-DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}"
      -DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS=${flags}" ${launcher} "-DCMAKE_INSTALL_PREFIX=${prefix}"
      "-DIX_SOURCE_TREE=${tree}"
    RESULT_VARIABLE failed OUTPUT_QUIET)
  if(NOT failed)
    execute_process(COMMAND ${CMAKE_COMMAND} --build "${work}" --target install -j 2 RESULT_VARIABLE failed
                    OUTPUT_QUIET)
  endif()
  if(failed)
    message(FATAL_ERROR "JPEG XR for Windows: the jxrlib build failed (see ${work})")
  endif()
  file(REMOVE_RECURSE "${work}")
  string(TIMESTAMP finished "%s")
  math(EXPR took "${finished} - ${started}")
  message(STATUS "JPEG XR for Windows: jxrlib built in ${took} s")
endfunction()
