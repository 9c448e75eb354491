#!/usr/bin/env bash
# package_test.sh - builds the Debian package from a build folder and checks it as a
# school's IT department would: lintian on the package, the control fields, and then,
# unpacked into a temporary root as an installed system would see it, the files where the
# desktop entry, the metainfo and the manual pages say they are, the desktop entry by
# desktop-file-validate, the metainfo by appstreamcli, the manual pages by the formatter
# and man, and the installed programs run from the temporary root.
#
# Usage: package_test.sh BUILD_DIR VERSION WORK_DIR
# Exit: 0 every check passed, 1 a check failed or a tool it needs is missing.
# Needs: cpack, dpkg-deb and dpkg-shlibdeps (dpkg-dev), lintian, appstreamcli (appstream),
# desktop-file-validate (desktop-file-utils), man (man-db), gzip; groff for the manual
# pages when it is there.
set -uo pipefail

build=${1:?usage: package_test.sh BUILD_DIR VERSION WORK_DIR}
version=${2:?usage: package_test.sh BUILD_DIR VERSION WORK_DIR}
work=${3:?usage: package_test.sh BUILD_DIR VERSION WORK_DIR}

programs=(projectile projectile-replay projectile-table)
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A missing tool ends the test at once: without it nothing can be checked.
need() {
  command -v "$1" >/dev/null 2>&1 ||
    { echo "FAIL: $1 not found; install the Debian package $2 (./setup.sh test does)" >&2; exit 1; }
}

need cpack cmake
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev
need desktop-file-validate desktop-file-utils
need lintian lintian
need appstreamcli appstream
need man man-db
need gzip gzip

rm -rf -- "$work"
mkdir -p "$work"
cd "$work" || exit 1

# --- The package -----------------------------------------------------------------------

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >cpack.log 2>&1; then
  cat cpack.log >&2
  echo "FAIL: cpack could not build the package" >&2
  exit 1
fi
arch=$(dpkg --print-architecture)
deb=$work/out/projectile_${version}-1_${arch}.deb
if [[ ! -f $deb ]]; then
  echo "FAIL: no $(basename "$deb"); cpack made: $(ls "$work/out")" >&2
  exit 1
fi

# lintian with every tag shown; an error or a warning fails, and so does any hardening
# tag, which lintian reports only as information.
lintian --fail-on none --info --display-info --pedantic --display-experimental "$deb" \
  >lintian.log 2>&1 || { cat lintian.log >&2; fail "lintian could not check the package"; }
grep -E '^[EW]: ' lintian.log >&2 && fail "lintian reports errors or warnings"
grep -E '^[A-Z]: [^ ]+ hardening-' lintian.log >&2 && fail "lintian finds a program not hardened"

field() { dpkg-deb --field "$deb" "$1"; }
expect_field() {
  local value
  value=$(field "$1")
  [[ $value == "$2" ]] || fail "control field $1 is '$value', expected '$2'"
}
expect_field Package projectile
expect_field Version "${version}-1"
expect_field Architecture "$arch"
expect_field Section education
expect_field Priority optional
[[ -n $(field Maintainer) ]] || fail "control field Maintainer is empty"
[[ -z $(field Homepage) ]] || fail "control field Homepage is set: $(field Homepage)"

depends=$(field Depends)
for library in libsdl2-2.0-0 libpng16-16 libspeechd2 libc6; do
  [[ ",$depends" =~ [,\ ]${library}([\ ,]|$) ]] || fail "Depends lacks $library: $depends"
done
[[ $depends == *-dev* ]] && fail "Depends names a development package: $depends"

description=$(field Description)
summary=${description%%$'\n'*}
[[ -n $summary && ${#summary} -lt 80 ]] || fail "the short description is empty or too long: '$summary'"
[[ $(printf '%s\n' "$description" | wc -l) -gt 3 ]] || fail "the long description is missing"
while IFS= read -r line; do
  [[ ${#line} -lt 80 ]] || fail "a description line has ${#line} characters: '$line'"
done <<<"$description"

# Every file and folder belongs to root, as dpkg would install it.
while read -r mode owner _; do
  [[ $owner == root/root ]] || fail "an entry of the package belongs to $owner ($mode)"
done < <(dpkg-deb --contents "$deb")

# --- Unpacked into a temporary root ---------------------------------------------------

root=$(mktemp -d "${TMPDIR:-/tmp}/projectile-package.XXXXXX") || exit 1
trap 'rm -rf -- "$root"' EXIT
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb cannot unpack $deb" >&2; exit 1; }
share=$root/usr/share

for program in "${programs[@]}"; do
  [[ -x $root/usr/bin/$program ]] || fail "/usr/bin/$program is missing or not executable"
done

# The width and height in a PNG's IHDR chunk, right after the signature.
png_size() { od -An -tu4 --endian=big -j16 -N8 "$1" | awk '{print $1 "x" $2}'; }

entry=$share/applications/projectile.desktop
if [[ -f $entry ]]; then
  # A hint (two main categories, say) is printed without failing: any output fails here.
  validate=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects $entry"
  [[ -z $validate ]] || fail "desktop-file-validate: $validate"
  # A key of the main group, or of the group named by $2 (an action's).
  key() { sed -n "/^\[${2:-Desktop Entry}\]/,/^\[/s/^$1=//p" "$entry"; }
  exec_program=$(key Exec)
  exec_program=${exec_program%% *}
  [[ -x $root/usr/bin/$exec_program ]] || fail "the desktop entry runs '$exec_program', not in /usr/bin"
  [[ $(key Exec "Desktop Action speak") == "projectile --speak" ]] ||
    fail "the desktop entry has no action that runs 'projectile --speak'"
  icon=$(key Icon)
  [[ -f $share/icons/hicolor/scalable/apps/$icon.svg ]] || fail "no scalable icon '$icon.svg'"
  for size in 16 32 48 64 128 256; do
    png=$share/icons/hicolor/${size}x${size}/apps/$icon.png
    if [[ -f $png ]]; then
      [[ $(png_size "$png") == "${size}x${size}" ]] ||
        fail "the ${size}x${size} $icon.png is $(png_size "$png")"
    else
      fail "no ${size}x${size} icon '$icon.png'"
    fi
  done
  [[ $(key Categories) == "Education;Physics;" ]] ||
    fail "the desktop entry's categories are '$(key Categories)'"
  [[ -n $(key Comment) ]] || fail "the desktop entry has no comment"
else
  fail "no desktop entry in /usr/share/applications"
fi

# The metainfo: valid for the software centres on its own and with the tree around it
# (named after its identifier, launching a desktop entry that is there), providing the
# programs that are there and the package's release.
metainfo=$(find "$share/metainfo" -name '*.metainfo.xml' 2>/dev/null)
if [[ $(wc -w <<<"$metainfo") == 1 ]]; then
  for check in "validate --no-net $metainfo" "validate-tree --no-net $root"; do
    # shellcheck disable=SC2086 # the words of the check
    if ! appstreamcli $check >appstream.log 2>&1; then
      cat appstream.log >&2
      fail "appstreamcli $check fails"
    elif grep -E '^ *[EW]: ' appstream.log >&2; then
      fail "appstreamcli $check reports errors or warnings"
    fi
  done
  while read -r program; do
    [[ -x $root/usr/bin/$program ]] || fail "the metainfo provides '$program', not in /usr/bin"
  done < <(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo")
  grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
else
  fail "not one metainfo file in /usr/share/metainfo: '$metainfo'"
fi

doc=$share/doc/projectile
if ! grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$doc/copyright" ||
  ! grep -qx 'License: Expat' "$doc/copyright"; then
  fail "$doc/copyright is missing or not in the machine-readable format with License: Expat"
fi
[[ $(gzip -dc "$doc/changelog.Debian.gz" | head -n1) == "projectile (${version}-1) "* ]] ||
  fail "changelog.Debian.gz does not begin with the release ${version}-1"

# Each program has its page; the pages name the others under SEE ALSO, and those must be
# there too.
formatter=$(command -v groff || true)
[[ -n $formatter ]] || echo "NOTE: groff not found; the manual pages are not formatted"
for program in "${programs[@]}"; do
  page=$share/man/man1/$program.1.gz
  if [[ ! -f $page ]]; then
    fail "no manual page /usr/share/man/man1/$program.1.gz"
    continue
  fi
  gzip -t "$page" || { fail "$program.1.gz is not a good gzip file"; continue; }
  heading=$(gzip -dc "$page" | sed -n 's/^\.TH \([^ ]*\) \([^ ]*\).*/\1 \2/p')
  title=${program^^}
  [[ $heading == "${title//-/\\-} 1" ]] ||
    fail "$program.1.gz has the heading '$heading'"
  for seen in $(gzip -dc "$page" | sed -n '/^\.SH SEE ALSO/,/^\.SH/s/^\.BR \([a-z\\-]*\) (1).*/\1/p' | sed 's/\\-/-/g'); do
    [[ -f $share/man/man1/$seen.1.gz ]] || fail "$program.1 refers to $seen(1), which is not installed"
  done
  if [[ -n $formatter ]]; then
    warnings=$(gzip -dc "$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)
    [[ -z $warnings ]] || fail "groff warns about $program.1: $warnings"
  fi
  warnings=$(LC_ALL=C.UTF-8 man --warnings -l "$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "man warns about $program.1: $warnings"
done

# --- The installed programs, run from the temporary root ---------------------------------

bin=$root/usr/bin

# Runs a command; sets out, err and code.
run() {
  out=$("$@" 2>err.txt)
  code=$?
  err=$(<err.txt)
}

expect_usage_error() {
  local what=$1
  shift
  run "$@"
  [[ $code == 2 ]] || fail "$what: exit code $code, expected 2"
  [[ $err == *"usage: "* ]] || fail "$what: no usage line on standard error: '$err'"
  [[ $(head -n1 <<<"$err") == "$(basename "$1"): "* ]] || fail "$what: does not say what is wrong: '$err'"
}

for program in "${programs[@]}"; do
  run "$bin/$program" --version
  [[ $code == 0 && $out == "$program $version" ]] || fail "$program --version: exit code $code, '$out'"
done
for tool in projectile-replay projectile-table; do
  run "$bin/$tool" --help
  [[ $code == 0 && $out == "usage: $tool "* ]] || fail "$tool --help: exit code $code, '$out'"
  expect_usage_error "$tool --no-such-option" "$bin/$tool" --no-such-option
done
expect_usage_error "projectile-replay without a script" "$bin/projectile-replay"

run "$bin/projectile-table" --model 1 --damp 0.02
[[ $code == 0 ]] || fail "projectile-table: exit code $code: $err"
[[ $(head -n1 <<<"$out") == "i,t,x,v,a" ]] || fail "projectile-table: header '$(head -n1 <<<"$out")'"
[[ $(wc -l <<<"$out") == 201 ]] || fail "projectile-table: $(wc -l <<<"$out") lines, expected 201"
[[ $(sed -n 2p <<<"$out") == "1,0,0,40,"* ]] || fail "projectile-table: first point '$(sed -n 2p <<<"$out")'"

# A short session: the data screen opened and left with Esc, then a shot.
cat >session.txt <<'EOF'
key s
wait 50
key Esc
wait 100
shot session.png
EOF
run "$bin/projectile-replay" --date 2026-12-22 --log session.log session.txt
[[ $code == 0 && $out == "replay: script ended" ]] || fail "projectile-replay: exit code $code, '$out' $err"
if [[ -f session.png ]]; then
  size=$(od -An -tx1 -j16 -N8 session.png | tr -d ' \n')
  [[ $size == 00000280000001e0 ]] || fail "session.png is not 640 x 480 (IHDR size $size)"
else
  fail "projectile-replay wrote no session.png"
fi
grep -q '"Press <ENTER> to accept data"' session.log || fail "the transcript lacks the data screen's message"

# Where there is no display the program says so and ends; that it gets that far shows that
# its libraries load from where the package put it.
run env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin/projectile" </dev/null
[[ $code == 1 && $out == "Graphics Error: "* ]] || fail "projectile without a display: exit code $code, '$out' $err"

if [[ $failures -gt 0 ]]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package $(basename "$deb"): every check passed"
