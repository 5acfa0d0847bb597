#!/usr/bin/env bash
# The installed game and its Debian package, checked as a packager and a player meet them:
#   bash tests/package/check.sh
# - make install, staged with DESTDIR under the default prefix and under /usr, installs exactly
#   the program, its manual page, README and the copyright file (no test-only program);
# - make package builds build/bourse_<version>_<arch>.deb with the version of CMakeLists.txt, the
#   games section, a maintainer, a description and Depends worked out from the binary;
# - the package holds exactly the expected files, owned by root, and lintian finds no error and
#   no warning in it;
# - unpacked into a temporary folder (never installed on the system), its program answers
#   --version and its manual page renders without a warning.
# Every check runs even after a failure; the last line counts them, and the exit status is 1 when
# any failed.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

passed=0
failed=0
failures=()
pass() {
  passed=$((passed + 1))
  echo "ok: $1"
}
fail() {
  failed=$((failed + 1))
  failures+=("$1")
  echo "FAILED: $1"
  shift
  if [ $# -gt 0 ]; then printf '%s\n' "$@" | sed 's/^/    /'; fi
}
# same WHAT EXPECTED ACTUAL: passes when the two texts are equal, else shows both.
same() {
  if [ "$2" == "$3" ]; then
    pass "$1"
  else
    fail "$1" "$(diff -u --label expected --label found <(printf '%s\n' "$2") \
      <(printf '%s\n' "$3"))"
  fi
}

version=$(sed -n 's/^project(bourse VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt)
if [ -z "$version" ]; then
  echo "FAILED: no 'project(bourse VERSION x.y.z ...)' line in CMakeLists.txt"
  exit 1
fi
arch=$(dpkg --print-architecture)
deb=build/bourse_${version}_${arch}.deb

# Everything under a folder with its mode, one a line: "755 usr/games/bourse".
tree_under() { (cd "$1" && find . -mindepth 1 -printf '%m %P\n' | LC_ALL=C sort -k 2); }

# What make install puts under DESTDIR for the prefix TOP (without its leading slash): the folders
# on the way, 0755, and the game's files.
expected_install() {
  local top=$1 dir="" part
  local -a parts
  IFS=/ read -ra parts <<<"$top"
  for part in "${parts[@]}"; do
    dir=${dir:+$dir/}$part
    echo "755 $dir"
  done
  printf '755 %s\n' "$top/games" "$top/share" "$top/share/doc" "$top/share/doc/bourse" \
    "$top/share/man" "$top/share/man/man6"
  printf '%s\n' "755 $top/games/bourse" "644 $top/share/doc/bourse/README.md.gz" \
    "644 $top/share/doc/bourse/changelog.gz" "644 $top/share/doc/bourse/copyright" \
    "644 $top/share/man/man6/bourse.6.gz"
}

# make install, under the default prefix and under /usr.
for prefix in default /usr; do
  if [ "$prefix" = default ]; then
    args=() top=usr/local
  else
    args=(PREFIX="$prefix") top=${prefix#/}
  fi
  stage=$work/install-${top//\//-}
  if ! log=$(env -u PREFIX -u DESTDIR make --no-print-directory install DESTDIR="$stage" \
    "${args[@]}" 2>&1); then
    fail "make install (prefix $prefix)" "$log"
    continue
  fi
  same "make install (prefix $prefix) installs exactly the game's files" \
    "$(expected_install "$top" | LC_ALL=C sort -k 2)" "$(tree_under "$stage")"
done

# make package.
rm -f "$deb"
if ! log=$(make --no-print-directory package 2>&1); then
  fail "make package" "$log"
elif [ ! -f "$deb" ]; then
  fail "make package builds $deb" "$(ls build/*.deb 2>&1)"
else
  pass "make package builds $deb"
fi

if [ -f "$deb" ]; then
  field() { dpkg-deb -f "$deb" "$1"; }
  same "the package's name" bourse "$(field Package)"
  same "the package's version is the project's" "$version" "$(field Version)"
  same "the package's architecture" "$arch" "$(field Architecture)"
  same "the package's section" games "$(field Section)"
  if [[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]]; then
    pass "the package names a maintainer"
  else
    fail "the package names a maintainer" "Maintainer: $(field Maintainer)"
  fi
  # The libraries the binary links come from shlibdeps, each with its least version.
  depends=$(field Depends)
  missing=""
  for library in libc6 libstdc++6 libncursesw6; do
    [[ ", $depends," =~ ,\ "$library"\ \(\>=\ [^\)]+\), ]] || missing+=" $library"
  done
  if [ -z "$missing" ]; then
    pass "Depends lists the binary's libraries with their versions"
  else
    fail "Depends lists the binary's libraries with their versions" \
      "missing:$missing; Depends: $depends"
  fi
  description=$(field Description)
  summary=$(head -n 1 <<<"$description")
  long_lines=$(tail -n +2 <<<"$description" | grep -c .)
  if [ -n "$summary" ] && [ "${#summary}" -le 80 ] && [ "$long_lines" -ge 3 ]; then
    pass "the package has a short and a long description"
  else
    fail "the package has a short and a long description" "$description"
  fi

  same "the package holds exactly the game's files, owned by root" \
    "$(printf '%s\n' \
      'drwxr-xr-x root/root ./usr/' \
      'drwxr-xr-x root/root ./usr/games/' \
      '-rwxr-xr-x root/root ./usr/games/bourse' \
      'drwxr-xr-x root/root ./usr/share/' \
      'drwxr-xr-x root/root ./usr/share/doc/' \
      'drwxr-xr-x root/root ./usr/share/doc/bourse/' \
      '-rw-r--r-- root/root ./usr/share/doc/bourse/README.md.gz' \
      '-rw-r--r-- root/root ./usr/share/doc/bourse/changelog.gz' \
      '-rw-r--r-- root/root ./usr/share/doc/bourse/copyright' \
      'drwxr-xr-x root/root ./usr/share/man/' \
      'drwxr-xr-x root/root ./usr/share/man/man6/' \
      '-rw-r--r-- root/root ./usr/share/man/man6/bourse.6.gz')" \
    "$(dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' | LC_ALL=C sort -k 3)"

  # lintian: every tag it emits is shown; an error or a warning fails the check.
  if log=$(lintian --fail-on error,warning --info "$deb" 2>&1); then
    pass "lintian finds no error and no warning"
    [ -n "$log" ] && printf '%s\n' "$log" | sed 's/^/    /'
  else
    fail "lintian finds no error and no warning" "$log"
  fi

  # The package unpacked into a temporary folder, as dpkg would lay it out under /.
  root=$work/unpacked
  if dpkg-deb -x "$deb" "$root"; then
    pass "dpkg-deb -x unpacks the package"
  else
    fail "dpkg-deb -x unpacks the package"
  fi
  answer=$(timeout 10 "$root/usr/games/bourse" --version </dev/null 2>"$work/version.err")
  status=$?
  if [ "$status" -eq 0 ] && [ "$answer" == "bourse $version" ]; then
    pass "usr/games/bourse --version prints 'bourse $version'"
  else
    fail "usr/games/bourse --version prints 'bourse $version'" \
      "status $status; stdout: $(head -c 300 <<<"$answer" | cat -v);" \
      "stderr: $(head -c 300 "$work/version.err" | cat -v)"
  fi

  # Each version has its entry in the changelog, the newest first.
  zcat "$root/usr/share/doc/bourse/changelog.gz" >"$work/changelog"
  same "the changelog's newest entry is for version $version" "$version" \
    "$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1)"

  page=$root/usr/share/man/man6/bourse.6.gz
  warnings=$(zcat "$page" | groff -ww -z -man 2>&1; mandoc -T lint -W style "$page" 2>&1)
  if [ -z "$warnings" ]; then
    pass "groff -ww and mandoc -T lint find nothing in the manual page"
  else
    fail "groff -ww and mandoc -T lint find nothing in the manual page" "$warnings"
  fi
  # man-db's seccomp sandbox is off: some containers refuse it, and the page is our own.
  rendered=$(MAN_DISABLE_SECCOMP=1 LC_ALL=C.UTF-8 MANWIDTH=80 \
    man --warnings -E UTF-8 -P cat -l "$page" 2>"$work/man.err")
  status=$?
  missing=""
  for heading in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES ENVIRONMENT "EXIT STATUS" NOTES; do
    grep -q "^$heading\$" <<<"$rendered" || missing+=" '$heading'"
  done
  for text in "--help" "--version" "--new" "--list" "XDG_STATE_HOME" "games/" "bourse $version"; do
    grep -q -F -e "$text" <<<"$rendered" || missing+=" '$text'"
  done
  if [ "$status" -eq 0 ] && [ ! -s "$work/man.err" ] && [ -z "$missing" ]; then
    pass "man -l renders the manual page without a warning"
  else
    fail "man -l renders the manual page without a warning" \
      "status $status; missing:${missing:- nothing}; stderr: $(cat "$work/man.err")"
  fi
fi

if [ "$failed" -gt 0 ]; then
  echo "failed checks:"
  printf '  %s\n' "${failures[@]}"
fi
echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
