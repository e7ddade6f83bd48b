# ix_windows_openjpeg(<target>)
#
# Windows has no JPEG 2000 codec of its own, and the plug-in is one DLL that may import
# only Windows' DLLs: OpenJPEG is linked in statically. It is cross-built here, at
# configure time, with the same mingw-w64 toolchain as the plug-in, from Debian's source
# package (the upstream tarball with Debian's patches, security fixes included), never
# from a binary made elsewhere.
#
# The build is cached outside the checkout, keyed by the source package's version and the
# target triplet (IX_DEPS_CACHE, default ~/.cache/ixcanvas): later configures, other build
# folders and other checkouts on the machine reuse it, and a new Debian version builds
# afresh. A lock file keeps two configures from building it at the same time.
#
# The version is the newest one apt knows (`apt-cache showsrc`, which needs a deb-src
# line; tools/lib/setup.sh adds one). Without apt's answer the newest cached build serves.
#
# Defines the imported library <target> (OPJ_STATIC: the header then declares no DLL
# imports).

function(ix_windows_openjpeg target)
  if(DEFINED ENV{IX_DEPS_CACHE})
    set(cache "$ENV{IX_DEPS_CACHE}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(cache "$ENV{XDG_CACHE_HOME}/ixcanvas")
  else()
    set(cache "$ENV{HOME}/.cache/ixcanvas")
  endif()
  set(triplet "${IX_MINGW_TRIPLET}")

  set(version "")
  find_program(IX_APT_CACHE apt-cache)
  if(IX_APT_CACHE)
    execute_process(COMMAND ${IX_APT_CACHE} showsrc openjpeg2 OUTPUT_VARIABLE answer ERROR_QUIET)
    string(REGEX MATCHALL "\nVersion: [^\n]+" versions "\n${answer}")
    list(TRANSFORM versions REPLACE "\nVersion: " "")
    list(SORT versions COMPARE NATURAL ORDER DESCENDING)
    list(GET versions 0 version)
  endif()
  if(NOT version)
    file(GLOB cached LIST_DIRECTORIES true "${cache}/openjpeg2-*-${triplet}")
    list(SORT cached COMPARE NATURAL ORDER DESCENDING)
    if(NOT cached)
      message(FATAL_ERROR "JPEG 2000 for Windows: apt knows no source package openjpeg2 (add a deb-src line; "
                          "tools/lib/setup.sh does) and nothing is cached in ${cache}")
    endif()
    list(GET cached 0 prefix)
    if(NOT EXISTS "${prefix}/lib/libopenjp2.a")
      message(FATAL_ERROR "JPEG 2000 for Windows: ${prefix} is incomplete and apt knows no openjpeg2 to build")
    endif()
  else()
    # A file name safe form of the version ("2.5.0-2+deb12u3" stays as it is; ':' of an epoch goes).
    string(REPLACE ":" "_" safe "${version}")
    set(prefix "${cache}/openjpeg2-${safe}-${triplet}")
  endif()

  set(library "${prefix}/lib/libopenjp2.a")
  if(NOT EXISTS "${library}")
    file(MAKE_DIRECTORY "${cache}")
    file(LOCK "${cache}/openjpeg2.lock" GUARD FUNCTION TIMEOUT 1800)
    if(NOT EXISTS "${library}")
      _ix_build_openjpeg("${cache}" "${version}" "${safe}" "${prefix}")
    endif()
  endif()

  file(GLOB include_dir LIST_DIRECTORIES true "${prefix}/include/openjpeg-*")
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${library}" INTERFACE_INCLUDE_DIRECTORIES
                                                                              "${include_dir}")
  target_compile_definitions(${target} INTERFACE OPJ_STATIC)
endfunction()

function(_ix_build_openjpeg cache version safe prefix)
  set(sources "${cache}/src/openjpeg2-${safe}")
  set(tree "${sources}/tree")
  string(TIMESTAMP started "%s")
  if(NOT EXISTS "${tree}/CMakeLists.txt")
    file(REMOVE_RECURSE "${sources}")
    file(MAKE_DIRECTORY "${sources}")
    message(STATUS "JPEG 2000 for Windows: fetching Debian's source package openjpeg2 ${version}")
    execute_process(COMMAND apt-get source --download-only "openjpeg2=${version}" WORKING_DIRECTORY "${sources}"
                    RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
    file(GLOB dsc "${sources}/*.dsc")
    if(failed OR NOT dsc)
      message(FATAL_ERROR "JPEG 2000 for Windows: `apt-get source --download-only openjpeg2=${version}` failed")
    endif()
    # Unpacks the upstream tarball and applies Debian's patches.
    execute_process(COMMAND dpkg-source --no-check -x "${dsc}" "${tree}" RESULT_VARIABLE failed OUTPUT_QUIET)
    if(failed)
      message(FATAL_ERROR "JPEG 2000 for Windows: dpkg-source cannot unpack ${dsc}")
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
  message(STATUS "JPEG 2000 for Windows: building OpenJPEG ${version} for ${IX_MINGW_TRIPLET} into ${prefix}")
  execute_process(
    COMMAND
      ${CMAKE_COMMAND} -Wno-dev -Wno-deprecated -S "${tree}" -B "${work}" -G Ninja "-DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}"
      -DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS=${flags}" ${launcher} "-DCMAKE_INSTALL_PREFIX=${prefix}"
      -DBUILD_SHARED_LIBS=OFF -DBUILD_STATIC_LIBS=ON -DBUILD_CODEC=OFF -DBUILD_TESTING=OFF -DBUILD_DOC=OFF
      -DBUILD_JPIP=OFF -DBUILD_JAVA=OFF
    RESULT_VARIABLE failed OUTPUT_QUIET)
  if(NOT failed)
    execute_process(COMMAND ${CMAKE_COMMAND} --build "${work}" --target install -j 2 RESULT_VARIABLE failed
                    OUTPUT_QUIET)
  endif()
  if(failed)
    message(FATAL_ERROR "JPEG 2000 for Windows: the OpenJPEG build failed (see ${work})")
  endif()
  file(REMOVE_RECURSE "${work}")
  string(TIMESTAMP finished "%s")
  math(EXPR took "${finished} - ${started}")
  message(STATUS "JPEG 2000 for Windows: OpenJPEG built in ${took} s")
endfunction()
