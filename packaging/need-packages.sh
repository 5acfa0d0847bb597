#!/usr/bin/env bash
# Makes sure the Debian packages of the given groups of packaging/debian-packages are installed:
#   bash packaging/need-packages.sh GROUP...         build, tests, package, bench, fuzz
#   bash packaging/need-packages.sh --list GROUP...  only print the packages
# With everything there it says nothing and takes a few hundredths of a second (one dpkg-query).
# What is missing is installed with apt-get as root, or with sudo apt-get when sudo is there,
# after saying what and why; otherwise it stops with the apt-get line to run.  Where there is no
# dpkg and apt (not Debian or Ubuntu) it checks nothing: CMake's checks then name the library
# that is missing, and `--list` names them all.
set -euo pipefail
list="$(cd "$(dirname "$0")" && pwd)/debian-packages"

only_list=
if [ "${1:-}" = --list ]; then
  only_list=yes
  shift
fi
[ "$#" -gt 0 ] || {
  echo "usage: $0 [--list] GROUP... (build, tests, package, bench, fuzz)" >&2
  exit 2
}

packages=()
libraries=()
for group in "$@"; do
  grep -q "^$group " "$list" || {
    echo "$0: no group '$group' in $list" >&2
    exit 2
  }
  while read -r _ package what; do
    packages+=("$package")
    libraries+=("$what")
  done < <(grep "^$group " "$list")
done

has_apt() { command -v dpkg-query >/dev/null 2>&1 && command -v apt-get >/dev/null 2>&1; }

if [ -n "$only_list" ]; then
  if has_apt; then
    echo "${packages[*]}"
  else
    printf '%s\n' "${libraries[@]}"
  fi
  exit 0
fi
has_apt || exit 0

# (dpkg-query fails when it knows some package of the list by no name at all: not installed.)
installed() {
  { dpkg-query -W -f '${db:Status-Status} ${Package}\n' "${packages[@]}" 2>/dev/null || true; } |
    awk '$1 == "installed" { print $2 }'
}
missing_now() {
  local have
  have=" $(installed | tr '\n' ' ') "
  for package in "${packages[@]}"; do
    # dpkg-query names a package of another architecture with its suffix (libfoo:amd64).
    case $have in *" $package "* | *" $package:"*) ;; *) echo "$package" ;; esac
  done
}
mapfile -t missing < <(missing_now)
[ "${#missing[@]}" -gt 0 ] || exit 0

line="apt-get install ${missing[*]}"
why="Bourse needs Debian packages that are not installed here (for $(echo "$*" | sed 's/ /, /g'), by packaging/debian-packages): ${missing[*]}."
if [ "$(id -u)" != 0 ] && ! command -v sudo >/dev/null 2>&1; then
  echo "$why Install them as root, then try again:  $line" >&2
  exit 1
fi

# Asked only where someone can answer: CI and a run without a terminal install without asking.
options=(--no-install-recommends -q)
if [ -n "${CI:-}" ] || ! [ -t 0 ]; then
  options+=(-y)
  export DEBIAN_FRONTEND=noninteractive
fi
if [ "$(id -u)" = 0 ]; then
  as_root=()
  echo "$why Installing them: apt-get update, then $line"
else
  as_root=(sudo)
  echo "$why Installing them with sudo: sudo apt-get update, then sudo $line"
fi
if ! "${as_root[@]}" apt-get update -q || ! "${as_root[@]}" apt-get install "${options[@]}" "${missing[@]}"; then
  echo "The packages were not installed. Install them as root, then try again:  $line" >&2
  exit 1
fi
mapfile -t missing < <(missing_now)
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Still not installed: ${missing[*]}. Install them as root, then try again:  apt-get install ${missing[*]}" >&2
  exit 1
fi
