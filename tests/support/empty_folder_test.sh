#!/usr/bin/env bash
# The game started in an empty folder names the missing archive on standard
# error and ends with exit code 1.
set -u
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
env -u VARNO2006_PFAD "$game" >"$dir/out" 2>"$dir/err"
code=$?
fail() { echo "FAIL: $1"; echo "--- stderr"; cat "$dir/err"; exit 1; }
[ "$code" -eq 1 ] || fail "exit code $code, expected 1"
grep -q "File packfile.pak open Failed" "$dir/err" || fail "the missing archive is not named"
grep -q "could not read packfile" "$dir/err" || fail "no fatal message"
echo "ok: exit code 1, missing archive named"
