#!/usr/bin/env bash
# Kills the real game with SIGKILL at random moments while it saves in a loop (the menu's
# colour buttons, one press a frame, each press a save), alone and as two copies on one data
# folder; then while it writes its statistics in a loop (a retry from the pause panel every
# few frames, each retry a new run counted). After every kill save.json and stats.json must
# be whole files the game wrote, and the next start must read them without a complaint.
#
#   tests/crash/save_kill_test.sh [POLYRUN] [SINGLE_KILLS] [DOUBLE_KILLS] [STATS_KILLS]
set -euo pipefail
exe=${1:-build/default/polyrun}
single=${2:-30}
double=${3:-10}
stats_kills=${4:-12}
work=$(mktemp -d)
# The loops run with stderr closed off (bash reports each killed job there); what this
# script has to say goes to the real stderr, kept as fd 3.
exec 3>&2
trap 'rm -rf "$work"' EXIT

# Every frame from 2 on presses another colour of another shape.
python3 - "$work/presses.txt" <<'PY'
import sys
shapes = ["circle", "triangle", "square"]
colours = ["red", "blue", "green", "yellow", "orange", "navy", "purple"]
with open(sys.argv[1], "w") as out:
    out.write("1 colours\n")
    for f in range(2, 60000):
        out.write(f"{f} color-{shapes[f % 3]}-{colours[(f // 3) % 7]}\n")
PY

# Every third frame a pause and a retry: a new run, and so a statistics write, each time.
python3 - "$work/retries.txt" <<'PY'
import sys
with open(sys.argv[1], "w") as out:
    for f in range(30, 60000, 3):
        out.write(f"{f} pause\n{f + 1} retry\n")
PY

# True when $1 is a statistics file the game could have written.
check_stats() {
  python3 - "$1" <<'PY'
import json, sys
rec = json.loads(open(sys.argv[1], 'rb').read(), object_pairs_hook=lambda kv: kv)
assert [k for k, _ in rec] == ["version", "stages", "daily"], rec
d = dict(rec)
assert d["version"] == 1
assert [k for k, _ in d["stages"]] == [str(i) for i in range(1, 8)]
counts = ["started", "finished", "sinceBest", "bestLevel", "practiceRuns", "holeDeaths", "heartDeaths",
          "smashes", "pickups", "continues"]
for _, stage in d["stages"]:
    assert [k for k, _ in stage] == counts + ["seconds", "partDeaths"], stage
    s = dict(stage)
    assert all(isinstance(s[k], int) and s[k] >= 0 for k in counts), s
    assert isinstance(s["seconds"], float) and s["seconds"] >= 0
PY
}

# True when $1 is a record the game could have written (members, order, types, ranges).
check_record() {
  python3 - "$1" <<'PY'
import json, sys
text = open(sys.argv[1], 'rb').read()
rec = json.loads(text, object_pairs_hook=lambda kv: kv)
keys = [k for k, _ in rec]
assert keys == ["bestScore", "colors", "gameProgress", "unlockeds"], keys
d = dict(rec)
assert len(d["bestScore"]) == 7 and all(isinstance(v, float) and v >= 0 for v in d["bestScore"])
assert len(d["colors"]) == 3
for c in d["colors"]:
    assert [k for k, _ in c] == ["r", "g", "b", "a"], c
    c = dict(c)
    assert all(0 <= c[k] <= 2 for k in "rgb") and c["a"] == 1.0, c
assert d["gameProgress"] in range(8)
assert len(d["unlockeds"]) == 7 and all(isinstance(v, bool) for v in d["unlockeds"])
assert b"\n" not in text
PY
}

# Starts the game in the background of this shell (so that `wait` can reap it) and sets
# `started` to its process id.
run_game() {  # data dir, log file
  "$exe" --headless --unlock-all --frames 60000 --seed 1 --data-dir "$1" --input "$work/presses.txt" \
    --log "$2" >/dev/null 2>&1 &
  started=$!
}

# After a kill: the file is whole, and a fresh start reads it without a warning or error
# (and clears the temporary file a kill may have left).
verify() {  # data dir, label
  local save="$1/SaveData/save.json"
  if [ -e "$save" ] && ! check_record "$save" 2>"$work/why.txt"; then
    echo "save_kill_test: $2: save.json is not a whole record:" >&3
    head -c 400 "$save" | od -c | head -20 >&3
    cat "$work/why.txt" >&3
    return 1
  fi
  "$exe" --headless --frames 1 --seed 1 --data-dir "$1" --log "$work/check.log" >/dev/null 2>&1
  if grep -E '^(WARN|ERROR)' "$work/check.log" | grep -qv 'No audio device'; then
    echo "save_kill_test: $2: the next start complained:" >&3
    grep -E '^(WARN|ERROR)' "$work/check.log" >&3
    return 1
  fi
  if ls "$1/SaveData" | grep -q 'tmp'; then
    echo "save_kill_test: $2: temporary files survive a clean start: $(ls "$1/SaveData")" >&3
    return 1
  fi
  check_record "$save"
}

# One whole run, timed, so that the kills fall inside the saving however fast this machine is.
t0=$(date +%s.%N)
"$exe" --headless --unlock-all --frames 60000 --seed 1 --data-dir "$work/timing" --input "$work/presses.txt" \
  >/dev/null 2>&1
run_seconds=$(python3 -c "print($(date +%s.%N) - $t0)")
window_ms=$(python3 -c "print(max(50, int(750 * $run_seconds)))")
ms_to_s() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }
random_delay() { ms_to_s $((RANDOM % window_ms)); }  # within the window

# Kills that found the game still running, and runs that changed the file before dying
# (so the kill came while it was saving, not before its first save).
alive=0
changed=0
for ((i = 1; i <= single; ++i)); do
  data="$work/single"
  before=$(stat -c %i "$data/SaveData/save.json" 2>/dev/null || true)  # each save renames a new file in
  run_game "$data" "$work/a.log"
  pid=$started
  sleep "$(random_delay)"
  kill -KILL "$pid" 2>/dev/null && alive=$((alive + 1))
  { wait "$pid"; } 2>/dev/null || true
  [ "$(stat -c %i "$data/SaveData/save.json" 2>/dev/null || true)" != "$before" ] && changed=$((changed + 1))
  verify "$data" "kill $i"
done 2>/dev/null

in_use=0
for ((i = 1; i <= double; ++i)); do
  data="$work/double"
  run_game "$data" "$work/a.log"
  a=$started
  run_game "$data" "$work/b.log"
  b=$started
  sleep "$(random_delay)"
  kill -KILL "$a" 2>/dev/null || true
  sleep "$(ms_to_s $((RANDOM % 300)))"
  kill -KILL "$b" 2>/dev/null || true
  { wait "$a"; wait "$b"; } 2>/dev/null || true
  if grep -hq 'in use by another copy' "$work/a.log" "$work/b.log" 2>/dev/null; then in_use=$((in_use + 1)); fi
  verify "$data" "double kill $i"
done 2>/dev/null

# The statistics: killed among the retries' writes. A clean start of the stage reads the
# file (and clears a temporary one) without a word.
stats_run() {  # data dir
  "$exe" --headless --scene 1 --frames 60000 --seed 1 --data-dir "$1" --input "$work/retries.txt" >/dev/null 2>&1 &
  started=$!
}
stats_changed=0
for ((i = 1; i <= stats_kills; ++i)); do
  data="$work/stats"
  before=$(stat -c %i "$data/SaveData/stats.json" 2>/dev/null || true)
  stats_run "$data"
  pid=$started
  sleep "$(random_delay)"
  kill -KILL "$pid" 2>/dev/null || true
  { wait "$pid"; } 2>/dev/null || true
  stats="$data/SaveData/stats.json"
  [ "$(stat -c %i "$stats" 2>/dev/null || true)" != "$before" ] && stats_changed=$((stats_changed + 1))
  if [ -e "$stats" ] && ! check_stats "$stats" 2>"$work/why.txt"; then
    echo "save_kill_test: stats kill $i: stats.json is not a whole file:" >&3
    head -c 400 "$stats" | od -c | head -20 >&3
    cat "$work/why.txt" >&3
    exit 1
  fi
  "$exe" --headless --scene 1 --frames 2 --seed 1 --data-dir "$data" --log "$work/check.log" >/dev/null 2>&1
  if grep -E '^(WARN|ERROR)' "$work/check.log" | grep -qv 'No audio device'; then
    echo "save_kill_test: stats kill $i: the next start complained:" >&3
    grep -E '^(WARN|ERROR)' "$work/check.log" >&3
    exit 1
  fi
  if ls "$data/SaveData" | grep -q 'tmp'; then
    echo "save_kill_test: stats kill $i: temporary files survive a clean start: $(ls "$data/SaveData")" >&3
    exit 1
  fi
  check_stats "$stats"
done 2>/dev/null

echo "save_kill_test: a whole run takes ${run_seconds:0:5} s; $single single kills ($alive mid-run, $changed after saves of their own) and $double" \
  "double kills (a copy said the folder was in use in $in_use): every save.json a whole record;" \
  "$stats_kills kills among statistics writes ($stats_changed after writes of their own): every stats.json whole"
