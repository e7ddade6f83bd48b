# ix_debian_static_library(<target> PACKAGE <source package> LIBRARY <lib/...a file>
#                          [INCLUDE <glob under the prefix>] [CMAKE_LIST <folder>]
#                          [CMAKE_ARGS <arg>...] [DEFINITIONS <def>...] [LINK <lib>...]
#                          [OPTIONAL] [UPSTREAM_FALLBACK] [PRIVATE_HEADERS])
#
# The plug-in is one DLL that may import only Windows' own DLLs, so a library Windows lacks
# is linked in statically. It is cross-built here, at configure time, with the same
# mingw-w64 toolchain as the plug-in, from Debian's source package (the upstream tarball
# with Debian's patches, security fixes included), never from a binary made elsewhere.
#
# PACKAGE is the Debian source package (`apt-get source --download-only` fetches it,
# `dpkg-source -x` unpacks it and applies Debian's patches). It is built with its own
# CMake list, or, for a package without one, with ours: CMAKE_LIST names a folder of
# this checkout holding a CMakeLists.txt, which gets the unpacked tree as IX_SOURCE_TREE.
# CMAKE_ARGS go to that configure. LIBRARY is the installed archive (relative to the
# install prefix), INCLUDE the header folder (a glob relative to the prefix, default
# `include`). The imported static library <target> carries DEFINITIONS (the macros that
# make a library's header declare no DLL imports) and LINK (the Windows libraries it uses).
#
# The build is cached outside the checkout, keyed by the source package's version and the
# target triplet (IX_DEPS_CACHE, default ~/.cache/ixcanvas): later configures, other build
# folders and other checkouts on the machine reuse it, and a new Debian version builds
# afresh. A stamp in the prefix records how it was built (arguments, our CMake list), so a
# changed recipe rebuilds too. A lock file keeps two configures from building the same
# package at once.
#
# The version is the newest one apt knows (`apt-cache showsrc`, which needs a deb-src
# line; tools/lib/setup.sh adds one) that apt can also fetch: a mirror that lists a
# security update but does not serve it yet leaves the previous version in use. Without
# apt's answer the newest complete cached build serves.
#
# UPSTREAM_FALLBACK: when apt fetches a version's upstream tarball but not Debian's part
# of the package (a partial mirror), the upstream sources are built as they are (apt has
# checked the tarball against the package's description), into a prefix of their own
# ("<package>-<version>-upstream-<triplet>"), and the configure says so; a later
# configure that can fetch the whole package builds it afresh. OPTIONAL: when no build can
# be had, <target> is left undefined (the caller leaves the library out) instead of
# stopping the configure. PRIVATE_HEADERS: the header folder and DEFINITIONS are not the
# target's interface, for libraries whose headers must not reach every file that links
# them (a header named like one of Windows', macros that change the C runtime's headers);
# the target carries them as IX_INCLUDE_DIR and IX_DEFINITIONS for the files that use it.

function(ix_debian_static_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "OPTIONAL;UPSTREAM_FALLBACK;PRIVATE_HEADERS" "PACKAGE;LIBRARY;INCLUDE;CMAKE_LIST"
                        "CMAKE_ARGS;DEFINITIONS;LINK")
  if(NOT arg_PACKAGE OR NOT arg_LIBRARY)
    message(FATAL_ERROR "ix_debian_static_library(${target}): PACKAGE and LIBRARY are required")
  endif()
  if(NOT arg_INCLUDE)
    set(arg_INCLUDE include)
  endif()
  _ix_deps_cache(cache)
  set(package "${arg_PACKAGE}")
  set(triplet "${IX_MINGW_TRIPLET}")

  # What decides the build's result besides the sources: checked against the stamp.
  set(recipe "${arg_CMAKE_ARGS}")
  if(arg_CMAKE_LIST)
    file(READ "${arg_CMAKE_LIST}/CMakeLists.txt" list_text)
    string(APPEND recipe "\n${list_text}")
  endif()
  string(SHA256 recipe_hash "${recipe}")

  set(versions "")
  find_program(IX_APT_CACHE apt-cache)
  if(IX_APT_CACHE)
    execute_process(COMMAND ${IX_APT_CACHE} showsrc ${package} OUTPUT_VARIABLE answer ERROR_QUIET)
    string(REGEX MATCHALL "\nVersion: [^\n]+" versions "\n${answer}")
    list(TRANSFORM versions REPLACE "\nVersion: " "")
    list(REMOVE_DUPLICATES versions)
    list(SORT versions COMPARE NATURAL ORDER DESCENDING)
  endif()

  set(prefix "")
  set(used "")
  foreach(version IN LISTS versions)
    # A file name safe form of the version ("2.5.0-2+deb12u3" stays as it is; ':' of an epoch goes).
    string(REPLACE ":" "_" safe "${version}")
    set(candidate "${cache}/${package}-${safe}-${triplet}")
    _ix_debian_complete("${candidate}" "${arg_LIBRARY}" "${recipe_hash}" complete)
    if(NOT complete)
      file(MAKE_DIRECTORY "${cache}")
      _ix_debian_build("${cache}" "${package}" "${version}" "${safe}" "${candidate}" "${arg_LIBRARY}"
                       "${recipe_hash}" "${arg_CMAKE_LIST}" "${arg_CMAKE_ARGS}" FALSE)
      _ix_debian_complete("${candidate}" "${arg_LIBRARY}" "${recipe_hash}" complete)
    endif()
    if(NOT complete AND arg_UPSTREAM_FALLBACK)
      set(candidate "${cache}/${package}-${safe}-upstream-${triplet}")
      _ix_debian_complete("${candidate}" "${arg_LIBRARY}" "${recipe_hash}" complete)
      if(NOT complete)
        _ix_debian_build("${cache}" "${package}" "${version}" "${safe}-upstream" "${candidate}" "${arg_LIBRARY}"
                         "${recipe_hash}" "${arg_CMAKE_LIST}" "${arg_CMAKE_ARGS}" TRUE)
        _ix_debian_complete("${candidate}" "${arg_LIBRARY}" "${recipe_hash}" complete)
      endif()
      if(complete)
        set(used "${version}, upstream sources without Debian's patches")
      endif()
    endif()
    if(complete)
      set(prefix "${candidate}")
      if(NOT used)
        set(used "${version}")
      endif()
      break()
    endif()
  endforeach()

  if(NOT prefix)
    file(GLOB cached LIST_DIRECTORIES true "${cache}/${package}-*-${triplet}")
    list(SORT cached COMPARE NATURAL ORDER DESCENDING)
    foreach(candidate IN LISTS cached)
      _ix_debian_complete("${candidate}" "${arg_LIBRARY}" "${recipe_hash}" complete)
      if(complete)
        set(prefix "${candidate}")
        get_filename_component(used "${candidate}" NAME)
        set(used "the cached build ${used}")
        break()
      endif()
    endforeach()
  endif()
  if(prefix)
    _ix_debian_note_fallback("${package}" "${used}" "${versions}")
  endif()
  if(NOT prefix)
    set(what "apt cannot fetch the source package ${package} (add a deb-src line; tools/lib/setup.sh does) and no "
             "complete build is cached in ${cache}")
    if(arg_OPTIONAL)
      message(STATUS "${package} for Windows: left out: ${what}")
      return()
    endif()
    message(FATAL_ERROR "${package} for Windows: ${what}")
  endif()

  file(GLOB include_dir LIST_DIRECTORIES true "${prefix}/${arg_INCLUDE}")
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${prefix}/${arg_LIBRARY}")
  if(arg_PRIVATE_HEADERS)
    set_target_properties(${target} PROPERTIES IX_INCLUDE_DIR "${include_dir}" IX_DEFINITIONS "${arg_DEFINITIONS}")
  else()
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${include_dir}")
    if(arg_DEFINITIONS)
      target_compile_definitions(${target} INTERFACE ${arg_DEFINITIONS})
    endif()
  endif()
  if(arg_LINK)
    target_link_libraries(${target} INTERFACE ${arg_LINK})
  endif()
endfunction()

# A library built from anything but the newest version apt lists, with Debian's patches,
# lacks that version's fixes (usually security ones): the configure warns, and the line
# goes to windows-library-fallbacks.txt in the build folder, which tools/test shows in
# its summary (docs/file-formats.md lists what each known fallback misses).
function(_ix_debian_note_fallback package used versions)
  list(LENGTH versions listed)
  if(listed GREATER 0)
    list(GET versions 0 newest)
    if(used STREQUAL newest)
      return()
    endif()
    set(line "${package}: ${used} where apt lists ${newest}")
  else()
    set(line "${package}: ${used}; apt lists no version (no deb-src line?)")
  endif()
  message(WARNING "A Windows library older than apt lists: ${line}; what the newer package fixes is missing")
  file(APPEND "${CMAKE_BINARY_DIR}/windows-library-fallbacks.txt" "${line}\n")
endfunction()

function(_ix_deps_cache out)
  if(DEFINED ENV{IX_DEPS_CACHE})
    set(${out} "$ENV{IX_DEPS_CACHE}" PARENT_SCOPE)
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(${out} "$ENV{XDG_CACHE_HOME}/ixcanvas" PARENT_SCOPE)
  else()
    set(${out} "$ENV{HOME}/.cache/ixcanvas" PARENT_SCOPE)
  endif()
endfunction()

# A prefix is complete when its library is installed and its stamp names this recipe.
function(_ix_debian_complete prefix library recipe_hash out)
  set(complete FALSE)
  if(EXISTS "${prefix}/${library}" AND EXISTS "${prefix}/ix-recipe")
    file(READ "${prefix}/ix-recipe" stamp)
    if(stamp STREQUAL recipe_hash)
      set(complete TRUE)
    endif()
  endif()
  set(${out} ${complete} PARENT_SCOPE)
endfunction()

# Fetches, unpacks and builds one version; returns quietly when apt cannot fetch it (the
# caller then tries the next older one), stops the configure when the build itself fails.
# With `upstream`, only the upstream tarball is needed and its sources are built unpatched.
function(_ix_debian_build cache package version safe prefix library recipe_hash cmake_list cmake_args upstream)
  file(LOCK "${cache}/${package}.lock" GUARD FUNCTION TIMEOUT 1800)
  _ix_debian_complete("${prefix}" "${library}" "${recipe_hash}" complete)
  if(complete) # another configure built it while this one waited for the lock
    return()
  endif()

  set(sources "${cache}/src/${package}-${safe}")
  set(tree "${sources}/tree")
  string(TIMESTAMP started "%s")
  if(upstream)
    set(unpacked "${tree}")
  else()
    set(unpacked "${tree}/debian")
  endif()
  if(NOT EXISTS "${unpacked}")
    file(REMOVE_RECURSE "${sources}")
    file(MAKE_DIRECTORY "${sources}")
    message(STATUS "${package} for Windows: fetching Debian's source package ${package} ${version}")
    execute_process(COMMAND apt-get source --download-only "${package}=${version}" WORKING_DIRECTORY "${sources}"
                    RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
    file(GLOB dsc "${sources}/*.dsc")
    if(upstream)
      _ix_unpack_upstream("${sources}" "${tree}")
      if(NOT EXISTS "${tree}")
        file(REMOVE_RECURSE "${sources}")
        return()
      endif()
    elseif(failed OR NOT dsc)
      # Loud: the version apt cannot fetch is usually a security update.
      message(WARNING "${package} for Windows: apt lists ${package} ${version} but cannot fetch it; "
                      "an older one is used instead")
      file(REMOVE_RECURSE "${sources}")
      return()
    else()
      # Unpacks the upstream tarball and applies Debian's patches.
      execute_process(COMMAND dpkg-source --no-check -x "${dsc}" "${tree}" RESULT_VARIABLE failed OUTPUT_QUIET)
      if(failed)
        message(FATAL_ERROR "${package} for Windows: dpkg-source cannot unpack ${dsc}")
      endif()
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
    set(launcher "-DCMAKE_C_COMPILER_LAUNCHER=${IX_CCACHE}" "-DCMAKE_CXX_COMPILER_LAUNCHER=${IX_CCACHE}")
  endif()
  set(source_dir "${tree}")
  set(source_arg "")
  if(cmake_list)
    set(source_dir "${cmake_list}")
    set(source_arg "-DIX_SOURCE_TREE=${tree}")
  endif()
  message(STATUS "${package} for Windows: building ${package} ${version} for ${IX_MINGW_TRIPLET} into ${prefix}")
  execute_process(
    COMMAND
      ${CMAKE_COMMAND} -Wno-dev -Wno-deprecated --no-warn-unused-cli -S "${source_dir}" -B "${work}" -G Ninja
      "-DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS=${flags}"
      "-DCMAKE_CXX_FLAGS=${flags}" ${launcher} "-DCMAKE_INSTALL_PREFIX=${prefix}" -DBUILD_SHARED_LIBS=OFF
      ${source_arg} ${cmake_args}
    RESULT_VARIABLE failed OUTPUT_QUIET)
  if(NOT failed)
    execute_process(COMMAND ${CMAKE_COMMAND} --build "${work}" --target install -j 2 RESULT_VARIABLE failed
                    OUTPUT_QUIET)
  endif()
  if(failed)
    message(FATAL_ERROR "${package} for Windows: the build failed (see ${work})")
  endif()
  file(WRITE "${prefix}/ix-recipe" "${recipe_hash}")
  file(REMOVE_RECURSE "${work}")
  string(TIMESTAMP finished "%s")
  math(EXPR took "${finished} - ${started}")
  message(STATUS "${package} for Windows: built in ${took} s")
endfunction()

# Unpacks the upstream tarball apt left in `sources` (the .dsc beside it: apt checked the
# tarball against it) into `tree`, without the tarball's top folder; leaves no `tree` when
# there is no such tarball.
function(_ix_unpack_upstream sources tree)
  file(GLOB dsc "${sources}/*.dsc")
  file(GLOB tarball "${sources}/*.orig.tar.*")
  if(NOT dsc OR NOT tarball)
    return()
  endif()
  set(staging "${sources}/staging")
  file(MAKE_DIRECTORY "${staging}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${tarball}" WORKING_DIRECTORY "${staging}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot unpack ${tarball}")
  endif()
  file(GLOB top LIST_DIRECTORIES true "${staging}/*")
  list(LENGTH top count)
  if(count EQUAL 1 AND IS_DIRECTORY "${top}")
    file(RENAME "${top}" "${tree}")
    file(REMOVE_RECURSE "${staging}")
  else()
    file(RENAME "${staging}" "${tree}")
  endif()
endfunction()
