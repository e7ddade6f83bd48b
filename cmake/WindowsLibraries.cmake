# The libraries the Windows DLL links in statically because Windows has no component for
# them, each cross-built from Debian's source package (cmake/DebianStaticLibrary.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/DebianStaticLibrary.cmake)
# Written afresh by every configure: the libraries built from an older version than apt lists.
file(REMOVE "${CMAKE_BINARY_DIR}/windows-library-fallbacks.txt")

# JPEG 2000. OPJ_STATIC: the header then declares no DLL imports.
ix_debian_static_library(
  ix_openjp2
  PACKAGE openjpeg2
  LIBRARY lib/libopenjp2.a
  INCLUDE "include/openjpeg-*"
  CMAKE_ARGS -DBUILD_STATIC_LIBS=ON -DBUILD_CODEC=OFF -DBUILD_TESTING=OFF -DBUILD_DOC=OFF -DBUILD_JPIP=OFF
             -DBUILD_JAVA=OFF
  DEFINITIONS OPJ_STATIC)

# Deflate (PSD channels saved with ZIP compression), built with our CMake list.
ix_debian_static_library(ix_zlib PACKAGE zlib LIBRARY lib/libz.a CMAKE_LIST ${CMAKE_CURRENT_LIST_DIR}/debian/zlib)

# The compressor of the PNG files we write (gfx/codecs/png/PngWriter.cpp), built with our
# CMake list (libdeflate's own build is a Makefile).
ix_debian_static_library(ix_libdeflate PACKAGE libdeflate LIBRARY lib/libdeflate.a
                         CMAKE_LIST ${CMAKE_CURRENT_LIST_DIR}/debian/libdeflate)

# Camera raw, built with our CMake list (LibRaw's own build is autotools). Its headers
# include winsock2.h for the byte order functions.
ix_debian_static_library(
  ix_libraw
  PACKAGE libraw
  LIBRARY lib/libraw_r.a
  INCLUDE include/libraw
  CMAKE_LIST ${CMAKE_CURRENT_LIST_DIR}/debian/libraw
  DEFINITIONS LIBRAW_NODLL
  LINK ws2_32)

# JPEG XR, written by jxrlib (WIC reads it; wine's WIC has no encoder), built with our
# CMake list (cmake/debian/jxrlib). Its header folder holds a guiddef.h of its own and its
# headers need __ANSI__, which changes the C runtime's headers: they reach only the file
# that uses them (src/gfx/CMakeLists.txt). Optional: without it JPEG XR is written by WIC.
ix_debian_static_library(
  ix_jxrlib
  PACKAGE jxrlib
  LIBRARY lib/libjxr.a
  INCLUDE include/jxrlib
  CMAKE_LIST ${CMAKE_CURRENT_LIST_DIR}/debian/jxrlib
  DEFINITIONS __ANSI__ DISABLE_PERF_MEASUREMENT
  OPTIONAL UPSTREAM_FALLBACK PRIVATE_HEADERS)

# WebP, read and written by libwebp (Windows' own WebP codec is an optional download, and
# wine has none), with its demultiplexer for animations and the EXIF and ICCP chunks.
# Threads off: a load decodes on the caller's thread, as every other codec does. The
# demultiplexer comes from the same build (the same recipe, so the same cached prefix).
# Optional: without it the DLL reads no WebP.
set(ix_webp_args
    -DBUILD_SHARED_LIBS=OFF -DWEBP_USE_THREAD=OFF -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF
    -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF
    -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF)
ix_debian_static_library(ix_libwebp PACKAGE libwebp LIBRARY lib/libwebp.a CMAKE_ARGS ${ix_webp_args} OPTIONAL)
ix_debian_static_library(ix_libwebpdemux PACKAGE libwebp LIBRARY lib/libwebpdemux.a CMAKE_ARGS ${ix_webp_args}
                         OPTIONAL)

# Colour management at load (ColourProfile.cpp): LittleCMS, built with our CMake list
# (cmake/debian/lcms2). Optional: without it pictures keep the colours their files store.
ix_debian_static_library(ix_lcms2 PACKAGE lcms2 LIBRARY lib/liblcms2.a CMAKE_LIST ${CMAKE_CURRENT_LIST_DIR}/debian/lcms2
                         OPTIONAL)
