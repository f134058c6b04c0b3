#!/usr/bin/env bash
# Builds the web page into build-web/site/: index.html beside the module
# (quorvane.js and quorvane.wasm, the core handlers compiled with Debian's
# emscripten), its script, style sheet, pictures and fonts (the Liberation
# fonts of Debian's fonts-liberation, cut to the characters the page can show).
# Installs what it needs that is missing (with sudo when not root).
#   bash scripts/web.sh            build
#   bash scripts/web.sh --serve    build, then serve the page on 127.0.0.1 and
#                                  print its address (Ctrl+C ends it)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

: "${QUORVANE_SCRIPT:=scripts/web.sh${*:+ $*}}"
export QUORVANE_SCRIPT
source scripts/as-root.sh
source scripts/packages.sh
install_missing "${web_packages[@]}"

build=build-web
# emscripten's tools use Debian's node modules (node-acorn), which a node from
# elsewhere does not look for by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
site=$build/site
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Exceptions on: the amounts' errors are exceptions, shown in the error box.
emcmake cmake -S . -B "$build/module" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
  -DQUORVANE_BUILD_WEB=ON -DQUORVANE_BUILD_GUI=OFF -DQUORVANE_BUILD_CLI=OFF \
  -DQUORVANE_BUILD_TESTS=OFF -DQUORVANE_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="-fexceptions" >/dev/null
cmake --build "$build/module" -j"${QUORVANE_JOBS:-2}" --target quorvane_web

rm -rf "$site"
mkdir -p "$site/fonts"
cp web/index.html web/style.css web/page.js web/window_operations.js web/pictures/*.svg "$site/"
cp "$build/module/web/quorvane.js" "$build/module/web/quorvane.wasm" "$site/"
# The fonts (with Debian's python3 and its fontTools), cut to printable ASCII
# and Latin-1 (what amounts, captions and messages use), as WOFF2.
fonts=/usr/share/fonts/truetype/liberation
for face in LiberationSans-Regular LiberationSans-Italic LiberationSans-Bold \
            LiberationSerif-Regular LiberationSerif-Italic; do
  /usr/bin/python3 -m fontTools.subset "$fonts/$face.ttf" --unicodes="U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201D,U+2026,U+20AC,U+2212" \
    --layout-features='*' --flavor=woff2 --output-file="$site/fonts/$face.woff2"
done

bytes=$(du -cb "$site" | tail -1 | cut -f1)
echo "The page is in $site/: $bytes bytes in all (page, fonts and module)"
if [ "$bytes" -ge 2000000 ]; then
  echo "the page and its module are 2 MB or more" >&2
  exit 1
fi

if [ "${1:-}" = "--serve" ]; then
  exec /usr/bin/python3 "$root/scripts/serve_page.py" "$site"
fi
