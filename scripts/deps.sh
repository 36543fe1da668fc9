# Installs from Debian's archive whatever the build, the tests and the screenshot need.
# Sourced by ./test, ./run and scripts/screenshot.

stavron_packages=(
  g++ cmake make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 libqt6printsupport6 qt6-qpa-plugins libgl-dev
  # pdftotext, with which the tests read back the calculation saved as PDF
  poppler-utils
  xvfb xauth x11-utils imagemagick
  # the real X session test (tests/x11): key events, a clipboard owner, keyboard layouts
  xdotool xclip x11-xkb-utils
  # the screen reader's view of the window (tests/a11y): a session bus, the accessibility
  # bus, and AT-SPI from Python as Orca uses it
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi
  fonts-wine fonts-dejavu-core fonts-open-sans qt6-translations-l10n
  appstream desktop-file-utils
  # case files as Excel books: minizip unpacks them, libxlsxwriter writes them; LibreOffice is
  # the real spreadsheet the tests make books with and read ours back
  libminizip-dev libxlsxwriter-dev libreoffice-calc
  # expat reads the sheets of a book; openpyxl is the second, independent reader of the books we
  # write (Debian's own python3 module)
  libexpat1-dev python3-openpyxl
  # the fuzzers: clang with its libFuzzer and sanitizer runtimes
  clang libclang-rt-14-dev
)

# What scripts/package needs beyond the build: the library scan of the Debian
# package generator (dpkg-shlibdeps, which reads file types with `file`).
stavron_package_tools=(dpkg-dev file)

stavron_ensure_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing from Debian: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

stavron_ensure_deps() {
  stavron_ensure_packages "${stavron_packages[@]}"
}
