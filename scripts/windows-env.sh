# Where the Windows build keeps its toolchain, and what it needs from Debian.
# Sourced by scripts/windows-toolchain and scripts/windows.

stavron_win_cache="${STAVRON_WIN_CACHE:-/var/cache/stavron-windows}"
stavron_win_qt="$stavron_win_cache/qt6-static"
stavron_win_gtest="$stavron_win_qt"
# Ready-made toolchains, packed by `scripts/windows-toolchain --pack`, beside the checkout.
stavron_win_archives="${STAVRON_WIN_ARCHIVES:-$PWD/../shared/windows-toolchain}"
# Changes whenever the toolchain's recipe does; it names the archive --pack writes.
stavron_win_toolchain_id="qt6-static-6"

# The parts of the toolchain, in build order, each with the recipe it was last
# changed in: a part is built again, or taken from an archive, only when that id
# differs from the one its files were made with. Everything is installed into
# Qt's prefix, which a new Qt build empties, so every part needs qtbase.
stavron_win_parts=(qtbase googletest zlib minizip xlsxwriter expat)
declare -A stavron_win_part_recipe=(
  [qtbase]=qt6-static-2
  [googletest]=qt6-static-2
  [zlib]=qt6-static-3
  [minizip]=qt6-static-4
  [xlsxwriter]=qt6-static-5
  [expat]=qt6-static-6
)
declare -A stavron_win_part_needs=(
  [qtbase]=""
  [googletest]="qtbase"
  [zlib]="qtbase"
  [minizip]="qtbase zlib"
  [xlsxwriter]="qtbase zlib"
  [expat]="qtbase"
)

stavron_windows_packages=(
  g++-mingw-w64-x86-64-posix ninja-build dpkg-dev googletest make
  wine wine64 nsis xvfb xauth icoutils zip xz-utils
)
