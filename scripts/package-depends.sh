#!/usr/bin/env bash
# What a built Quorvane package must depend on to run on a system that has
# nothing else installed, and whether its Depends field names all of it:
#   - the package of every shared library its programs are linked against
#     (their NEEDED entries, found by ldd, their package by dpkg -S);
#   - the package of every font family the window puts in for the fonts it
#     asks for (the substitutions of ui/fonts.cpp, found by fc-match);
#   - with the desktop program, the package of Qt's X11 platform plugin,
#     which Qt loads at run time (the programs are not linked against it).
# Usage:
#   scripts/package-depends.sh DEB                  check DEB's Depends field
#   scripts/package-depends.sh --required DEB       list what DEB must depend on, and why
#   scripts/package-depends.sh --self-test DEB [FIELD...]
#       check DEB's Depends field, and the check itself: that field with any
#       one needed package left out, and each FIELD given, must each be
#       found lacking
# Each missing package is printed with the reason it is needed; the exit
# status is 1 when one is missing, 2 when what is needed cannot be found.
set -euo pipefail
called_from=$PWD
cd "$(dirname "$0")/.."

mode=check
case "${1:-}" in
  --required) mode=list; shift ;;
  --self-test) mode=self-test; shift ;;
esac
[ $# -ge 1 ] || { echo "usage: scripts/package-depends.sh [--required | --self-test] DEB [FIELD...]" >&2; exit 2; }
deb=$1
[ "${deb#/}" != "$deb" ] || deb=$called_from/$deb
shift

workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT
unknown() { echo "package-depends.sh: $*" >&2; exit 2; }
dpkg-deb -x "$deb" "$workdir/root"

# ---- What is needed: "FILE<tab>WHY" lines, then each file's package.
: >"$workdir/files"
for program in "$workdir"/root/usr/bin/*; do
  [ "$(head -c 4 "$program" | od -An -c | tr -d ' ')" = "177ELF" ] || continue
  name=usr/bin/$(basename "$program")
  resolved=$(ldd "$program")
  for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(awk -v so="$soname" '$1 == so && $2 == "=>" { print $3 }' <<<"$resolved")
    [ -n "$path" ] && [ "$path" != "not" ] || unknown "$name needs $soname, which is not installed here"
    printf '%s\t%s\n' "$path" "$name needs $soname" >>"$workdir/files"
  done
done
if [ -e "$workdir/root/usr/bin/quorvane" ]; then
  families=$(grep 'insertSubstitutions' ui/fonts.cpp | sed -n 's/.*{QStringLiteral("\([^"]*\)")}.*/\1/p' | sort -u)
  [ -n "$families" ] || unknown "ui/fonts.cpp names no font family to put in"
  while IFS= read -r family; do
    match=$(fc-match -f '%{family}\n%{file}\n' "$family")
    head -n 1 <<<"$match" | tr ',' '\n' | grep -qxF "$family" \
      || unknown "the font \"$family\" is not installed here (fc-match offers $(head -n 1 <<<"$match"))"
    printf '%s\t%s\n' "$(sed -n 2p <<<"$match")" "the window uses the font \"$family\"" >>"$workdir/files"
  done <<<"$families"
  plugin=$(find /usr/lib -path '*/qt6/plugins/platforms/libqxcb.so' -print -quit)
  [ -n "$plugin" ] || unknown "Qt's X11 platform plugin (libqxcb.so) is not installed here"
  printf '%s\t%s\n' "$plugin" "the window needs Qt's X11 platform plugin, libqxcb.so" >>"$workdir/files"
fi

# The packages holding those files, asked of dpkg at once (it reads every
# package's file list each time). On a merged-/usr system a file found as
# /lib/... may be listed by its package as /usr/lib/..., or the other way round.
cut -f1 "$workdir/files" | while IFS= read -r path; do
  printf '%s\n' "$path" "$(readlink -f "$path")" "/usr${path#/usr}" "${path#/usr}"
done | sort -u >"$workdir/candidates"
xargs dpkg-query -S <"$workdir/candidates" 2>/dev/null | grep -v '^diversion ' >"$workdir/owners" || true
: >"$workdir/required"
while IFS=$'\t' read -r path why; do
  package=""
  for candidate in "$path" "$(readlink -f "$path")" "/usr${path#/usr}" "${path#/usr}"; do
    package=$(awk -v file="$candidate" '{ p = $0; sub(/: [^:]*$/, "", p); f = substr($0, length(p) + 3) }
                                        f == file { sub(/:.*/, "", p); sub(/,.*/, "", p); print p; exit }' "$workdir/owners")
    [ -n "$package" ] && break
  done
  [ -n "$package" ] || unknown "$why ($path), which no package holds"
  printf '%s %s\n' "$package" "$why" >>"$workdir/required"
done <"$workdir/files"
sort -u -k1,1 "$workdir/required" -o "$workdir/required"

# ---- Whether a Depends field names every needed package: each alternative
# of each entry counts, without its version and architecture qualifier.
lacking() {  # FIELD: prints "PACKAGE WHY" for each needed package it lacks
  tr ',|' '\n\n' <<<"$1" | sed 's/(.*)//; s/:[a-z0-9]*//; s/[[:space:]]//g' | grep -v '^$' | sort -u >"$workdir/named"
  while read -r package why; do
    grep -qxF "$package" "$workdir/named" || echo "$package $why"
  done <"$workdir/required"
}

report() {  # FIELD: prints each needed package FIELD lacks; false when one is lacking
  lacking "$1" >"$workdir/lacking"
  while read -r package why; do
    echo "package-depends.sh: the package's Depends lacks $package ($why)" >&2
  done <"$workdir/lacking"
  [ ! -s "$workdir/lacking" ]
}

field=$(dpkg-deb -f "$deb" Depends)
case $mode in
  list)
    cat "$workdir/required"
    ;;
  check)
    report "$field" || exit 1
    ;;
  self-test)
    failed=0
    report "$field" || failed=1
    while read -r package _; do
      # The field without every entry that names this package.
      without=$(tr ',' '\n' <<<"$field" | awk -v pkg="$package" '{
                  n = split($0, alternatives, "|"); keep = 1
                  for (i = 1; i <= n; i++) { a = alternatives[i]; sub(/\(.*/, "", a); sub(/:.*/, "", a); gsub(/[[:space:]]/, "", a); if (a == pkg) keep = 0 }
                  if (keep) print }' | paste -sd,)
      lacking "$without" | grep -q "^$package " \
        || { echo "package-depends.sh: a Depends without $package is not found lacking it" >&2; failed=1; }
    done <"$workdir/required"
    for given in "$@"; do
      [ -n "$(lacking "$given")" ] \
        || { echo "package-depends.sh: the Depends \"$given\" is not found lacking anything" >&2; failed=1; }
    done
    [ "$failed" -eq 0 ] || exit 1
    echo "package-depends.sh: the package depends on all $(wc -l <"$workdir/required") packages its programs need;" \
      "a Depends without any one of them is found lacking it"
    ;;
esac
