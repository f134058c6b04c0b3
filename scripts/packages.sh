#!/usr/bin/env bash
# The Debian packages each script installs, in one place: sourced by the
# scripts (they install what is missing), and run by itself it prints the
# one apt-get line that installs all of them, for a system where the user
# may not install packages and an administrator does it instead.
#   bash scripts/packages.sh            the packages of run.sh and test.sh
#   bash scripts/packages.sh run        those of run.sh (the two programs) only
#   bash scripts/packages.sh ci         everything CI (.ci/run) installs

# The two programs: compiler, build tools, Qt 6, fonts and the libraries;
# pybind11 and Python's headers for the Python module the build makes.
program_packages=(
  g++ cmake make pkgconf
  qt6-base-dev qt6-qpa-plugins libgl-dev fonts-liberation x11-utils
  libcsv-dev nlohmann-json3-dev scdoc bash-completion libboost-dev
  libzip-dev libpugixml-dev
  pybind11-dev python3-dev
)
# The tests and benchmarks (jq, zsh and fish: the json output and the
# completions tried as a script and those shells use them; pytest, pandas
# and Dask's distributed scheduler for the Python module's).
test_packages=(googletest libgtest-dev libgmock-dev libbenchmark-dev locales librsvg2-bin jq zsh fish
  python3-pytest python3-pandas python3-distributed)
# The printing tests: a print service with a PDF printer, and a PDF reader.
print_packages=(cups cups-client cups-bsd printer-driver-cups-pdf ghostscript poppler-utils)
# The window-manager tests: openbox on an Xvfb display; xprop (x11-utils)
# tells when openbox is up; the tests read the X server through libxcb.
wm_packages=(xvfb openbox x11-utils libxcb1-dev)
# The web page: emscripten, the fonts it ships, and the tools that cut them.
web_packages=(emscripten fonts-liberation python3-fonttools python3-brotli cmake make)
# The page's tests in headless Chromium (puppeteer-core comes from npm).
web_test_packages=(chromium)
command -v node >/dev/null || web_test_packages+=(nodejs)
command -v npm >/dev/null || web_test_packages+=(npm)
# CI's further steps: the cross tests, the package's tools, the sanitizers.
cross_packages=(g++-aarch64-linux-gnu qemu-user emscripten googletest cmake make libboost-dev)
command -v node >/dev/null || cross_packages+=(nodejs)
package_tool_packages=(dpkg-dev file lintian desktop-file-utils appstream)
sanitizer_packages=(clang libclang-rt-14-dev xxd)

packages_of() {  # STEP...: the packages of those steps, each once
  local step list=()
  for step in "$@"; do
    case $step in
      run) list+=("${program_packages[@]}") ;;
      test) list+=("${program_packages[@]}" "${test_packages[@]}" "${print_packages[@]}" "${wm_packages[@]}"
                   "${web_packages[@]}" "${web_test_packages[@]}") ;;
      ci) list+=("${program_packages[@]}" "${test_packages[@]}" "${print_packages[@]}" "${wm_packages[@]}"
                 "${web_packages[@]}" "${web_test_packages[@]}" "${cross_packages[@]}"
                 "${package_tool_packages[@]}" "${sanitizer_packages[@]}") ;;
      *) echo "packages.sh: no step \"$step\" (run, test or ci)" >&2; return 2 ;;
    esac
  done
  printf '%s\n' "${list[@]}" | awk '!seen[$0]++' | paste -sd' '
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  [ $# -gt 0 ] || set -- test
  line=$(packages_of "$@")
  echo "apt-get install --no-install-recommends $line"
fi
