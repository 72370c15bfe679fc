#!/usr/bin/env bash
# check-deb.sh BUILD_DIR SOURCE_DIR: builds the Debian package from the build with CPack (as
# scripts/package.sh does) and checks it: its name, Depends and Recommends, that it holds every
# file of the application folder's bin/, data/ (as the template) and help/ and the desktop
# files, that nothing lies outside /usr, and that lintian (no error), desktop-file-validate,
# appstreamcli and man accept it; the packaged program answers --version and --help without a
# display. Exit 77: a checking tool is missing.
set -euo pipefail
build="$1"
src="$2"
for tool in cpack dpkg-deb dpkg-shlibdeps fakeroot lintian desktop-file-validate appstreamcli man; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (bash scripts/setup.sh)"; exit 77; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

(cd "$build" && fakeroot cpack -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
deb="$work/out/seqdock_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$work/out" >&2; echo "FAIL: no $(basename "$deb")" >&2; exit 1; }
[ "$(dpkg-deb -f "$deb" Package)" = seqdock ] || fail "Package: $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version: $(dpkg-deb -f "$deb" Version)"

depends="$(dpkg-deb -f "$deb" Depends)"
for p in ncbi-blast+ hmmer mafft clustalo muscle kalign fasttree iqtree libqt6core6 libqt6gui6 \
         libqt6widgets6 qt6-qpa-plugins libc6; do
  grep -Eq "(^|, )${p//+/\\+}( |,|$)" <<<"$depends" || fail "Depends lacks $p: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = "chromium | www-browser" ] ||
  fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"

# Every path the package holds, without the leading "." (links as "path -> target").
dpkg-deb -c "$deb" | sed -E 's/^([^ ]+ +){5}\.//' > "$work/files"
has() { grep -Fxq -- "$1" "$work/files" || fail "the package lacks $1"; }
for f in /usr/bin/seqdock" -> ../lib/seqdock/seqdock" /usr/lib/seqdock/seqdock \
         /usr/lib/seqdock/help" -> ../../share/seqdock/help" \
         /usr/share/applications/seqdock.desktop /usr/share/icons/hicolor/scalable/apps/seqdock.svg \
         /usr/share/mime/packages/seqdock-fasta.xml /usr/share/metainfo/org.seqdock.Seqdock.metainfo.xml \
         /usr/share/man/man1/seqdock.1.gz /usr/share/doc/seqdock/copyright \
         /usr/share/doc/seqdock/changelog.gz; do
  has "$f"
done
# The application folder the build assembles, file for file: programs, template and help.
for pair in "$build/appdir/bin:/usr/lib/seqdock/bin" "$src/appfolder/data:/usr/share/seqdock/template" \
            "$src/appfolder/help:/usr/share/seqdock/help"; do
  while read -r f; do has "${pair#*:}/$f"; done < <(cd "${pair%%:*}" && find . -type f | sed 's|^\./||')
done
outside="$(grep -Ev '^/$|^/usr/' "$work/files" || true)"
[ -z "$outside" ] || fail "files outside /usr: $outside"
# Nothing the program would write: no data/ or temp/ in the install.
if grep -Eq '^/usr/lib/seqdock/(data|temp)' "$work/files"; then fail "data/ or temp/ in /usr/lib/seqdock"; fi

dpkg-deb -x "$deb" "$work/root"
root="$work/root"
[ "$(readlink -f "$root/usr/bin/seqdock")" = "$root/usr/lib/seqdock/seqdock" ] || fail "/usr/bin/seqdock does not lead to the program"
[ -f "$root/usr/lib/seqdock/help/help.html" ] || fail "/usr/lib/seqdock/help does not lead to the help"
entry="$root/usr/share/applications/seqdock.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate"
grep -qx 'Exec=seqdock %F' "$entry" || fail "the menu entry does not start seqdock from PATH: $(grep '^Exec' "$entry")"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.seqdock.Seqdock.metainfo.xml" ||
  fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/org.seqdock.Seqdock.metainfo.xml" ||
  fail "the metainfo names no release $version"
zcat "$root/usr/share/man/man1/seqdock.1.gz" > "$work/seqdock.1"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/seqdock.1" > "$work/man.txt" 2> "$work/man.err" ||
  fail "man: $(cat "$work/man.err")"
[ ! -s "$work/man.err" ] || fail "man warns: $(cat "$work/man.err")"
grep -q -- '--version' "$work/man.txt" || fail "the manual does not describe --version"

# No display, no platform: the options still answer.
out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/lib/seqdock/seqdock" --version)" ||
  fail "seqdock --version ended with $?"
[ "$(head -n 1 <<<"$out")" = "seqdock $version" ] || fail "seqdock --version printed: $out"
out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/lib/seqdock/seqdock" --help)" ||
  fail "seqdock --help ended with $?"
grep -q '^Usage: seqdock' <<<"$out" || fail "seqdock --help printed: $out"

# lintian: no error; its warnings are shown.
lintian --fail-on error --tag-display-limit 0 "$deb" 2>/dev/null || fail "lintian reports errors"

[ "$status" -eq 0 ] && echo "package checked: $(basename "$deb")"
exit "$status"
