#!/usr/bin/env bash
# install-user.sh [BUILD_DIR]: installs Seqdock for the current user: the application folder
# under ${XDG_DATA_HOME:-~/.local/share}/seqdock (writable: Seqdock writes temp/ and data/db/
# there), a menu entry for FASTA files and the icon. A reinstall keeps the user's databases
# (data/db/) and settings (data/seqdock.ini). A system install (the Debian package) keeps each
# user's data in this same folder: once this install is there, the system's seqdock starts
# this one, so both use one folder, one set of databases and one lock.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$src/build}"
data_home="${XDG_DATA_HOME:-$HOME/.local/share}"
app="$data_home/seqdock"
[ -x "$build/appdir/seqdock" ] || { echo "build first: cmake --build $build" >&2; exit 1; }

mkdir -p "$app"
# A system install's start leaves bin and help here as links into its own folders: the copy
# goes into folders of our own, never through those links.
for link in bin help; do
  if [ -L "$app/$link" ]; then rm -f "$app/$link"; fi
done
keep=""
if [ -f "$app/data/seqdock.ini" ]; then
  keep="$(mktemp)"
  cp "$app/data/seqdock.ini" "$keep"
fi
# Copy over the old folder: data/db/ stays, program files are replaced.
cp -a "$build/appdir/." "$app/"
rm -rf "$app/temp"
if [ -n "$keep" ]; then
  cp "$keep" "$app/data/seqdock.ini"
  rm -f "$keep"
fi

mkdir -p "$data_home/applications" "$data_home/icons/hicolor/scalable/apps" "$data_home/mime/packages"
# The folder goes into Exec inside double quotes: there " ` $ and \ take a backslash, that
# backslash is doubled as the file's strings are, and % is written %%.
exec_dir="$app"
exec_dir="${exec_dir//\\/\\\\\\\\}"
for c in '"' '`' '$'; do exec_dir="${exec_dir//"$c"/\\\\$c}"; done
exec_dir="${exec_dir//%/%%}"
entry="$(<"$src/desktop/seqdock.desktop")"
printf '%s\n' "${entry//@APPDIR@/"$exec_dir"}" > "$data_home/applications/seqdock.desktop"
cp "$src/desktop/seqdock.svg" "$data_home/icons/hicolor/scalable/apps/seqdock.svg"
cp "$src/desktop/seqdock-fasta.xml" "$data_home/mime/packages/seqdock-fasta.xml"
command -v update-mime-database >/dev/null && update-mime-database "$data_home/mime" || true
command -v update-desktop-database >/dev/null && update-desktop-database "$data_home/applications" || true
echo "Seqdock installed in $app"
