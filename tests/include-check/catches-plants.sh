#!/usr/bin/env bash
# scripts/check-includes over a tree of planted includes: it must fail, name each planted
# one and nothing it allows.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out=$("$here/../../scripts/check-includes" --root "$here/plants" 2>&1)
rc=$?
[ $rc -eq 1 ] || { echo "expected exit 1, got $rc"; echo "$out"; exit 1; }
diff <(sort "$here/expected.txt") <(echo "$out" | sort) || { echo "the report differs from expected.txt (above)"; exit 1; }
echo "every planted include was named"
