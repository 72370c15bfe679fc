#!/bin/sh
# Profile HMM search for Seqdock: hmmsearch.sh PROFILE DBFILE OUTPUT.
# Runs HMMER's hmmsearch and leaves OUTPUT empty whenever there is no report, which is
# how the program tells a failed search. The per-domain table goes beside OUTPUT, its
# extension replaced by .domtbl (appended when OUTPUT has none).
if [ "$#" -ne 3 ]; then
    echo "usage: hmmsearch.sh PROFILE DBFILE OUTPUT" >&2
    exit 2
fi
profile=$1
database=$2
output=$3

name=${output##*/}
case $name in
    ?*.json | ?*.domtbl) domains=$output.domtbl ;;
    ?*.*) domains=${output%.*}.domtbl ;;
    *) domains=$output.domtbl ;;
esac

# An earlier report must never pass for this one.
: > "$output" || exit 1
rm -f "$domains" 2>/dev/null || : > "$domains"

if ! command -v hmmsearch >/dev/null 2>&1; then
    echo "hmmsearch.sh: hmmsearch not found on PATH: install the Debian package hmmer" >&2
    exit 127
fi

# Written aside first, so a failing run cannot leave half a report behind.
partial="$output.part.$$"
table="$domains.part.$$"
if hmmsearch -o "$partial" --domtblout "$table" "$profile" "$database"; then
    mv -f "$table" "$domains"
    mv -f "$partial" "$output"
else
    status=$?
    rm -f "$partial" "$table"
    : > "$output"
    exit "$status"
fi
