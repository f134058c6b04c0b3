#!/usr/bin/env bash
# Builds the Debian package build/quorvane_<version>_amd64.deb (with
# scripts/setup.sh's build and the tools packaging needs, dpkg-dev and file
# among them) and checks it: that it depends on every package its programs
# need to run (scripts/package-depends.sh), the files it must hold and every
# file the install rules install, lintian without errors, and the desktop
# entry and metainfo inside it valid.
# Usage: scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
: "${QUORVANE_SCRIPT:=scripts/package.sh}"
export QUORVANE_SCRIPT

source scripts/packages.sh
bash scripts/setup.sh "${package_tool_packages[@]}"

app_id=org.example.Quorvane
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
deb=build/quorvane_${version}_amd64.deb
rm -f "$deb"
(cd build && cpack -G DEB >/dev/null)
[ -f "$deb" ] || { echo "package.sh: cpack made no $deb" >&2; exit 1; }
echo "package.sh: built $deb"

workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT
failed=0
fail() { echo "package.sh: $*" >&2; failed=1; }

# --- the package's dependencies
# Every package that holds one of the programs' shared libraries, the fonts
# and Qt's X11 platform plugin; a package without them installs and then
# does not start, or shows the window in other fonts. The check is checked too: it must find a Depends without any one
# of them lacking, and the Depends a package made without dpkg-shlibdeps
# would have (only the packages named in cmake/QuorvanePackage.cmake).
echo "package.sh: Depends: $(dpkg-deb -f "$deb" Depends)"
named=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_DEPENDS "\(.*\)")$/\1/p' build/CPackConfig.cmake)
bash scripts/package-depends.sh --self-test "$deb" "$named" "" \
  || fail "the package does not depend on everything its programs need, or the check of that misses a lack"
# --- end of the package's dependencies

# The contents, as dpkg-deb lists them, without the leading "./".
# (A symbolic link is listed as "name -> target".)
dpkg-deb --contents "$deb" | awk '{ print ($(NF-1) == "->") ? $(NF-2) : $NF }' | sed 's|^\./||' | grep -v '/$' \
  | sort >"$workdir/contents"

required=(
  usr/bin/quorvane
  usr/bin/quorvane-cli
  "usr/share/applications/$app_id.desktop"
  "usr/share/metainfo/$app_id.metainfo.xml"
  usr/share/icons/hicolor/scalable/apps/quorvane.svg
  usr/share/doc/quorvane/copyright
  usr/share/doc/quorvane/changelog.gz
  usr/share/man/man1/quorvane.1.gz
  usr/share/man/man1/quorvane-cli.1.gz
  usr/share/bash-completion/completions/quorvane-cli
  usr/share/zsh/vendor-completions/_quorvane-cli
  usr/share/fish/vendor_completions.d/quorvane-cli.fish
)
# The Python module, where the build made one: its files in the folder of
# the interpreter it is for.
python_dir=""
if grep -qx 'QUORVANE_BUILD_PYTHON:BOOL=ON' build/CMakeCache.txt; then
  python_dir=$(sed -n 's/^QUORVANE_PYTHON_INSTALL_DIR:STRING=//p' build/CMakeCache.txt)
fi
python=$(sed -n 's/^QUORVANE_PYTHON_INTERPRETER:INTERNAL=//p' build/CMakeCache.txt)
if [ -n "$python_dir" ]; then
  for file in __init__.py __init__.pyi dask.py py.typed; do
    required+=("usr/$python_dir/quorvane/$file")
  done
fi
for size in 16 32 48 64 128 256; do
  required+=("usr/share/icons/hicolor/${size}x${size}/apps/quorvane.png")
done
for file in "${required[@]}"; do
  grep -qxF "$file" "$workdir/contents" || fail "the package lacks $file"
done

# Everything the install rules install (manual pages compressed, as the
# package keeps them) is in the package.
DESTDIR="$workdir/stage" cmake --install build --prefix /usr >/dev/null
(cd "$workdir/stage" && find . \( -type f -o -type l \) | sed 's|^\./||') \
  | sed -E 's|^(usr/share/man/.*\.[0-9][a-z]*)$|\1.gz|' | sort >"$workdir/installed"
while IFS= read -r file; do
  grep -qxF "$file" "$workdir/contents" || fail "the package lacks $file, which the install rules install"
done <"$workdir/installed"

echo "package.sh: lintian"
lintian --fail-on error "$deb" || fail "lintian reports errors"

dpkg-deb -x "$deb" "$workdir/unpacked"
if [ -n "$python_dir" ]; then
  # The packaged module imports and searches, from the package alone.
  PYTHONPATH="$workdir/unpacked/usr/$python_dir" PYTHONDONTWRITEBYTECODE=1 "$python" -c \
    'import quorvane; assert quorvane.count(["10", "20", "30"], "30") == 2' \
    || fail "the packaged Python module does not import or search"
fi
desktop-file-validate "$workdir/unpacked/usr/share/applications/$app_id.desktop" || fail "the desktop entry is not valid"
metainfo=$workdir/unpacked/usr/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "the metainfo is not valid"
grep -q "<release version=\"$version\" date=" "$metainfo" || fail "the metainfo has no release $version"

[ "$failed" -eq 0 ] || { echo "package.sh: the package check failed; its contents:" >&2; cat "$workdir/contents" >&2; exit 1; }
echo "package.sh: $deb holds $(wc -l <"$workdir/contents") files, all checks passed"
echo "package.sh: install it with: $([ "$(id -u)" -eq 0 ] || echo "sudo ")apt install ./$deb"
