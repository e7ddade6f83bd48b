# Shared set-up for tools/test, tools/demo and tools/bench: packages, ccache, the Windows
# path (wine32 or wine64), the wine prefix and Xvfb. Source it; it defines functions and
# exports the build environment, nothing else.

# What the build and the tests need (locales gives localedef the character maps with which
# a test makes a comma-separator locale of its own); tools/bench installs the benchmark's own packages
# (Google Benchmark and the peers) itself, so that a test run neither installs nor builds them.
IX_APT_PACKAGES=(cmake ninja-build g++ clang pkg-config ccache clang-format googletest libgtest-dev libgmock-dev
  zlib1g-dev libdeflate-dev libpng-dev libjpeg-dev libtiff-dev libgif-dev libfreetype-dev libopenjp2-7-dev
  libavformat-dev libavcodec-dev libswscale-dev libjxr-dev libjxr-tools libwmf-dev libraw-dev
  libwebp-dev libheif-dev libjxl-dev liblcms2-dev
  fonts-dejavu-core g++-mingw-w64-i686 xvfb xauth python3 python3-pil dpkg-dev locales)

IX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

ix_as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

# ccache for every preset (CMakeLists.txt picks it up). The cache stays in the user's cache
# folder, outside the checkout, so a fresh clone on the same machine reuses it; paths are
# taken relative to the checkout so that clones in other folders share the entries.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$IX_ROOT}" CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-10G}"

# Whether this machine runs 32-bit (i386) programs at all: some kernels refuse them with
# "Exec format error", and then wine32 cannot start. A 96-byte static i386 program that
# exits with status 42 answers without any package installed.
ix_runs_i386() {
  local probe rc=0
  probe="$(mktemp)" || return 1
  printf '\177ELF\1\1\1\0\0\0\0\0\0\0\0\0\2\0\3\0\1\0\0\0\124\200\4\010\64\0\0\0\0\0\0\0\0\0\0\0\64\0\40\0\1\0\0\0\0\0\0\0\1\0\0\0\0\0\0\0\0\200\4\010\0\200\4\010\140\0\0\0\140\0\0\0\5\0\0\0\0\20\0\0\270\1\0\0\0\273\52\0\0\0\315\200' >"$probe"
  chmod +x "$probe"
  "$probe" 2>/dev/null || rc=$?
  rm -f "$probe"
  [ "$rc" = 42 ]
}

# Chooses the Windows path once and says which and why: the product build under wine32
# where 32-bit programs run, otherwise a 64-bit build of the same sources under wine64.
# IX_WIN64=1 forces the 64-bit path (to try it on a machine that could run either).
# Sets IX_WIN_PRESET (win32 or win64) and IX_WINE (the wine to run programs with).
ix_choose_windows_path() {
  [ -n "${IX_WIN_PRESET:-}" ] && return 0
  if [ "${IX_WIN64:-0}" = 1 ]; then
    IX_WIN_PRESET=win64 IX_WIN_REASON="IX_WIN64=1 forces the 64-bit path"
  elif ix_runs_i386; then
    IX_WIN_PRESET=win32 IX_WIN_REASON="this machine runs 32-bit programs"
  else
    IX_WIN_PRESET=win64 IX_WIN_REASON="this machine cannot run 32-bit programs (Exec format error)"
  fi
  ix_use_windows_path "$IX_WIN_PRESET"
  echo "== Windows path: $IX_WIN_PRESET under $(basename "$IX_WINE"), because $IX_WIN_REASON"
}

ix_use_windows_path() {
  IX_WIN_PRESET="$1"
  if [ "$IX_WIN_PRESET" = win32 ]; then
    IX_WINE=wine
    export WINEDEBUG=-all WINEARCH=win32 WINEPREFIX="${IX_WINEPREFIX:-$IX_ROOT/build/wine32}"
    unset WINELOADER WINESERVER
  else
    IX_WINE="$IX_ROOT/tools/lib/wine64"
    export WINEDEBUG=-all WINEARCH=win64 WINEPREFIX="${IX_WINEPREFIX64:-$IX_ROOT/build/wine64}"
    export WINELOADER=/usr/lib/wine/wine64 WINESERVER=/usr/lib/wine/wineserver64
  fi
}

ix_wineserver() { if [ "$IX_WIN_PRESET" = win32 ]; then wineserver "$@"; else "$WINESERVER" "$@"; fi; }

# Whether package $1 is installed. A bare name is ambiguous to dpkg once the same
# package is installed for a second architecture (libbenchmark-dev and its :i386 twin
# for the shipped column), so the native architecture is asked for by name then.
ix_has_package() {
  dpkg -s "$1" >/dev/null 2>&1 || { [[ $1 != *:* ]] && dpkg -s "$1:$(dpkg --print-architecture)" >/dev/null 2>&1; }
}

# Installs the Debian packages that are missing: the common ones, and wine32 (with the i386
# architecture) or wine64 with the 64-bit cross-compiler, as the Windows path needs.
ix_install_packages() {
  ix_choose_windows_path
  local wanted=("${IX_APT_PACKAGES[@]}") missing=()
  if [ "$IX_WIN_PRESET" = win32 ]; then
    wanted+=(wine wine32:i386)
  else
    wanted+=(wine64 g++-mingw-w64-x86-64)
  fi
  for p in "${wanted[@]}" "$@"; do
    ix_has_package "$p" || missing+=("$p")
  done
  local sources=0
  ix_has_source_packages || sources=1
  [ ${#missing[@]} -eq 0 ] && [ $sources = 0 ] && return 0
  [ $sources = 1 ] && ix_add_source_packages
  [ ${#missing[@]} -eq 0 ] && { ix_as_root apt-get update -q; return 0; }
  echo "== installing: ${missing[*]}"
  if [ "$IX_WIN_PRESET" = win32 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    ix_as_root dpkg --add-architecture i386
  fi
  ix_as_root apt-get update -q
  DEBIAN_FRONTEND=noninteractive ix_as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# The Windows build cross-compiles the libraries Windows lacks from Debian's source
# packages (cmake/WindowsLibraries.cmake), which apt finds only with a deb-src line.
ix_has_source_packages() { apt-cache showsrc openjpeg2 2>/dev/null | grep -q '^Version:'; }

ix_add_source_packages() {
  local codename
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
  echo "== adding Debian's source packages ($codename) to apt's sources"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\nTypes: deb-src\nURIs: http://deb.debian.org/debian-security\nSuites: %s-security\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$codename" "$codename" "$codename" | ix_as_root tee /etc/apt/sources.list.d/ixcanvas-deb-src.sources >/dev/null
}

# A wine prefix made once and kept in the checkout's build folder (one per checkout, so test
# runs of several checkouts never share a wineserver): no mono/gecko prompts, no window
# manager stalls (Managed=N), no crash dialog that would wait forever. Returns non-zero
# with a message when wine cannot start; where wine32 fails on a machine that seemed able
# to run it, the 64-bit path takes over.
ix_ensure_wine_prefix() {
  ix_choose_windows_path
  if ! ix_boot_prefix && [ "$IX_WIN_PRESET" = win32 ]; then
    echo "== wine32 cannot start here; taking the 64-bit path instead"
    ix_use_windows_path win64
    ix_install_packages
    ix_boot_prefix
  fi
}

ix_boot_prefix() {
  [ -f "$WINEPREFIX/.ixcanvas-ready" ] && return 0
  if ! "$IX_WINE" --version >/dev/null 2>&1; then
    echo "== ERROR: $IX_WINE does not run on this machine"
    return 1
  fi
  mkdir -p "$WINEPREFIX"
  if ! WINEDLLOVERRIDES="mscoree,mshtml=" "$IX_WINE" wineboot -i >/dev/null 2>&1; then
    echo "== ERROR: wineboot failed for the $WINEARCH prefix $WINEPREFIX"
    ix_wineserver -k >/dev/null 2>&1 || true
    return 1
  fi
  "$IX_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
  "$IX_WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || true
  ix_wineserver -w || true
  touch "$WINEPREFIX/.ixcanvas-ready"
}

# Runs a command with its own Xvfb display (a free number Xvfb picks itself) and one
# persistent wineserver, then tears both down.
ix_with_wine() {
  local xpid rc=0 displayFile
  displayFile="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayFile" >/dev/null 2>&1 &
  xpid=$!
  for _ in $(seq 100); do [ -s "$displayFile" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n 1 "$displayFile")"
  rm -f "$displayFile"
  ix_wineserver -p >/dev/null 2>&1 || true
  # The first program of a session starts wine's background services, which inherit its
  # standard output; start them here, detached from any pipe a test runner waits on.
  "$IX_WINE" cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
  "$@" || rc=$?
  ix_wineserver -k >/dev/null 2>&1 || true
  kill "$xpid" >/dev/null 2>&1 || true
  wait "$xpid" 2>/dev/null || true
  return $rc
}
