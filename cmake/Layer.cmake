# ix_layer(<name> [ABI] [DEPS ...])
#
# Every architectural layer is a static library built from all .cpp files of its folder
# tree (the folder of the calling CMakeLists.txt), so adding a file needs no CMake edit.
# Platform-specific code sits in folders named `win32/` (Windows only) or `linux/` (Linux
# only: the headless backend, the system codec libraries), at any depth.
#
# Headers are included by their path below src/ ("gfx/Picture.h"). A layer does not get
# all of src/ on its include path: it gets a folder of its own in the build tree holding
# one link, named like the layer's folder, to that folder. The link folder is a public
# include directory, so a layer sees its own headers and those of the layers it declares
# in DEPS (and, through them, theirs), and an include of any other layer does not
# compile. ABI adds include/ (the host's ABI header ixcanvas/plugin.h and the headless
# C API).
function(ix_layer name)
  cmake_parse_arguments(L "ABI" "" "DEPS" ${ARGN})
  # Paths relative to the layer's folder, so that a checkout that itself lies in a folder
  # named win32 or linux does not lose its sources to the filter.
  file(GLOB_RECURSE sources RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "(^|/)linux/")
  else()
    list(FILTER sources EXCLUDE REGEX "(^|/)win32/")
  endif()
  list(TRANSFORM sources PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
  if(NOT sources)
    # A layer that has no code yet still has to link.
    set(sources "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    file(WRITE "${sources}" "namespace { [[maybe_unused]] constexpr int ${name}Empty = 0; }\n")
  endif()
  add_library(${name} STATIC ${sources})
  get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  set(view "${PROJECT_BINARY_DIR}/layers/${name}")
  file(MAKE_DIRECTORY "${view}")
  if(NOT IS_SYMLINK "${view}/${folder}")
    file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${view}/${folder}" SYMBOLIC)
  endif()
  target_include_directories(${name} PUBLIC "${view}")
  if(L_ABI)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/include)
  endif()
  if(L_DEPS)
    target_link_libraries(${name} PUBLIC ${L_DEPS})
  endif()
endfunction()
