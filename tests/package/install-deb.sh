#!/usr/bin/env bash
# install-deb.sh BUILD_DIR: installs the package built from the build with apt, as an
# administrator does; two users who are not root start seqdock from PATH, each gets their own
# folder, and one builds a database with the installed tools and searches it; apt-get remove
# then leaves no file of the package and the users' data in place. Needs root (CI runs as
# root): exit 77 otherwise, or when a seqdock package is installed already (this test removes
# its own). One run at a time on the machine; everything it made is undone when it ends,
# whether or not it passed.
set -euo pipefail
build="$1"
[ "$(id -u)" -eq 0 ] || { echo "SKIP: installing a package needs root"; exit 77; }
for tool in apt-get cpack fakeroot dpkg-shlibdeps useradd userdel setpriv flock makeblastdb; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
globins=/usr/share/doc/hmmer/examples/tutorial/globins45.fa
[ -f "$globins" ] || { echo "SKIP: the globins are not installed (hmmer-examples)"; exit 77; }

# Other worktrees' suites may run this test too: one install at a time on the machine.
exec 9>/tmp/seqdock-package-install.lock
flock -w 1800 9 || { echo "FAIL: another run of this test holds the machine's lock"; exit 1; }
if dpkg-query -W -f='${Status}' seqdock 2>/dev/null | grep -q "ok installed"; then
  echo "SKIP: a seqdock package is installed on this machine already; this test installs and removes its own"
  exit 77
fi

work="$(mktemp -d)"
chmod 755 "$work"
users=()
pids=()
pids_of() { # pids_of USER: that user's processes (no procps needed)
  local uid; uid="$(id -u "$1")" || return 0
  for d in /proc/[0-9]*; do
    [ "$(stat -c %u "$d" 2>/dev/null)" = "$uid" ] && echo "${d#/proc/}"
  done
  return 0
}
cleanup() {
  set +e
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  if dpkg-query -W -f='${Status}' seqdock 2>/dev/null | grep -q "ok installed"; then
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 remove -y -qq seqdock >/dev/null
  fi
  for user in "${users[@]}"; do
    for _ in $(seq 50); do
      left="$(pids_of "$user")"
      [ -n "$left" ] || break
      kill -KILL $left 2>/dev/null
      sleep 0.1
    done
    rm -rf "/tmp/seqdock-$(id -u "$user")" "/tmp/runtime-$user"
    userdel "$user" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

(cd "$build" && fakeroot cpack -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb="$(ls "$work"/out/seqdock_*.deb)"
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
  --no-install-recommends "$deb" > "$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }
dpkg-query -L seqdock > "$work/installed"
version="$(dpkg-query -W -f='${Version}' seqdock)"

# Two accounts of the kind an administrator makes, homes in the scratch folder.
for name in a b; do
  user="sdtest$$$name"
  useradd --home-dir "$work/home-$name" --create-home --shell /bin/sh --user-group "$user"
  users+=("$user")
done
as() { # as USER COMMAND...: runs the command as that user, in their home, environment cleared
  local user="$1"; shift
  local home; home="$(getent passwd "$user" | cut -d: -f6)"
  (cd "$home" && exec setpriv --reuid="$user" --regid="$user" --init-groups \
    env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen "$@")
}
launch() { # launch USER &: seqdock for that user, the background job's own process
  local home; home="$(getent passwd "$1" | cut -d: -f6)"
  cd "$home" && exec setpriv --reuid="$1" --regid="$1" --init-groups \
    env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen seqdock
}
waitfor() { # waitfor TEST...: up to 30 seconds
  for _ in $(seq 300); do "$@" && return 0; sleep 0.1; done
  return 1
}
ann="${users[0]}"
bob="${users[1]}"
annDir="$work/home-a/.local/share/seqdock"
bobDir="$work/home-b/.local/share/seqdock"

[ "$(as "$ann" seqdock --version | head -n 1)" = "seqdock $version" ] || fail "seqdock --version"

launch "$ann" & pids+=($!); annPid=$!
launch "$bob" & pids+=($!); bobPid=$!
waitfor test -f "$annDir/data/pdb.des" || fail "ann's first start made no folder"
waitfor test -f "$bobDir/data/pdb.des" || fail "bob's first start made no folder"
kill -0 "$annPid" && kill -0 "$bobPid" || fail "two users could not run at once"
[ "$(stat -c %U "$annDir/data/seqdock.ini")" = "$ann" ] || fail "ann's settings are not hers"
[ -d "$annDir/temp" ] || fail "ann has no temp/"
# A second copy for the same user ends at once.
timeout 30 bash -c "$(declare -f as); as $ann seqdock" || fail "a second copy for ann did not end at once"

# Ann builds a database with the installed tools from her folder, as the manager does.
as "$ann" cp "$globins" "$annDir/data/db/globins"
(cd "$annDir" && setpriv --reuid="$ann" --regid="$ann" --init-groups env -i HOME="$work/home-a" PATH=/usr/bin:/bin \
  bin/formatdb -i data/db/globins -p T -o T) || fail "formatdb from ann's folder"
kill "$annPid"; wait "$annPid" || fail "seqdock ended with $? on SIGTERM"
[ ! -e "$annDir/temp" ] || fail "closing left ann's temp/"
launch "$ann" & pids+=($!); annPid=$!
waitfor grep -qx $'globins\r' "$annDir/data/pdb.des" || fail "ann's catalogue does not list her database"
[ ! -s "$bobDir/data/pdb.des" ] || fail "bob sees a database: $(cat "$bobDir/data/pdb.des")"
waitfor test -d "$annDir/temp" || fail "ann's second start made no temp/"
printf '>HBB_HUMAN\r\nVHLTPEEKSAVTALWGKVNVDEVGGEALGRLLVVYPWTQRFFESFGDLSTPDAVMGNPKVKAHGKKVLGAFSDGLAHLDNLKGTFATLSELHCDKLHVDPENFRLLGNVLVCVLAHHFGKEFTPPVQAAYQKVVAGVANALAHKYH\r\n' |
  as "$ann" tee "$annDir/temp/1.ts" >/dev/null
(cd "$annDir" && setpriv --reuid="$ann" --regid="$ann" --init-groups env -i HOME="$work/home-a" PATH=/usr/bin:/bin \
  bin/blastall -p blastp -i temp/1.ts -d data/db/globins -M BLOSUM62 -e 10.0 -F F -o temp/blastp1.htm -T T) ||
  fail "blastall from ann's folder"
grep -q HBB_HUMAN "$annDir/temp/blastp1.htm" || fail "ann's search found nothing"
kill "$annPid" "$bobPid"; wait "$annPid" "$bobPid" || true
pids=()
owned="$(find /usr/lib/seqdock /usr/share/seqdock \( -user "$ann" -o -user "$bob" \) -print)"
[ -z "$owned" ] || fail "users wrote into the install: $owned"

DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 remove -y -qq seqdock > "$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get remove"; }
while read -r path; do
  [ -d "$path" ] && [ ! -L "$path" ] && continue # shared folders such as /usr/share stay
  [ ! -e "$path" ] && [ ! -L "$path" ] || fail "removal left $path"
done < "$work/installed"
for folder in /usr/lib/seqdock /usr/share/seqdock /usr/share/doc/seqdock; do
  [ ! -e "$folder" ] || fail "removal left $folder"
done
[ -f "$annDir/data/db/globins.phr" ] || fail "removal took ann's database"
[ -f "$bobDir/data/seqdock.ini" ] || fail "removal took bob's settings"
[ "$status" -eq 0 ] && echo "installed, used by two users and removed: $(basename "$deb")"
exit "$status"
