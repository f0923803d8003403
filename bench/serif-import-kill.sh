#!/bin/sh
# Kills a real voice import at random moments, over and over, and checks
# after every kill, as a restarted program sees it, that every voice pair is
# exactly once: still in the watched folder, or named by a stored line, with
# no copy or temporary left that no line names. Each run stages 10 to 50 new
# pairs beside whatever the killed runs left; a last run without a kill must
# then import everything. Not part of the test command (it takes minutes).
#
#   bench/serif-import-kill.sh <build>/bench/serifimportkill [runs, default 110]
set -eu
driver=${1:?usage: serif-import-kill.sh <path of serifimportkill> [runs]}
runs=${2:-110}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
project="$work/project"
voice="$work/voice"
ids="$work/ids"
mkdir -p "$project" "$voice"
: >"$ids"

random() { od -An -N4 -tu4 /dev/urandom | tr -d ' '; }
now_ms() { date +%s%3N; }

# How long the driver takes with nothing to import (start-up and exit) and
# with 50 pairs, the quickest of three each: the kills fall anywhere in the
# import itself, from a little before it to a little after.
timed() {
  start=$(now_ms)
  "$driver" import "$project" "$voice"
  echo $(($(now_ms) - start))
}
idle= took=
for round in 1 2 3; do
  this=$(timed)
  [ -z "$idle" ] || [ "$this" -lt "$idle" ] && idle=$this
  "$driver" stage "$voice" "calibrate$round" 50 >>"$ids"
  this=$(timed)
  [ -z "$took" ] || [ "$this" -lt "$took" ] && took=$this
  "$driver" check "$project" "$voice" "$ids" --final >/dev/null
done
from=$((idle * 3 / 4))
span=$((took - from + (took - idle) / 4 + 1))

field() { echo "$2" | sed -n "s/.*$1 \([0-9]*\).*/\1/p"; }
killed=0
# Where the kills fell, told by what they left: nothing yet, copies that no
# line names without a journal (not expected: the journal comes first), the
# journal before the scene was saved (copying), the journal after it
# (sources being deleted), or a finished import.
before=0 unjournaled=0 saving=0 deleting=0 after=0
lines=$(field lines "$("$driver" check "$project" "$voice" "$ids")")
for run in $(seq 1 "$runs"); do
  "$driver" stage "$voice" "r$run" $((10 + $(random) % 41)) >>"$ids"
  delay=$((from + $(random) % span))
  "$driver" import "$project" "$voice" &
  pid=$!
  sleep "$(awk "BEGIN { print $delay / 1000 }")"
  kill -9 "$pid" 2>/dev/null || true
  status=0
  { wait "$pid"; } 2>/dev/null || status=$?
  if [ "$status" -eq 137 ]; then
    killed=$((killed + 1))
    left=$("$driver" peek "$project")
    if [ "$(field journal "$left")" -eq 1 ]; then
      if [ "$(field lines "$left")" -gt "$lines" ]; then deleting=$((deleting + 1)); else saving=$((saving + 1)); fi
    elif [ "$(field unnamed "$left")" -gt 0 ]; then
      unjournaled=$((unjournaled + 1))
    elif [ "$(field lines "$left")" -gt "$lines" ]; then
      after=$((after + 1))
    else
      before=$((before + 1))
    fi
  fi
  if ! result=$("$driver" check "$project" "$voice" "$ids"); then
    echo "run $run (killed after $delay ms): $result"
    exit 1
  fi
  lines=$(field lines "$result")
done
"$driver" import "$project" "$voice"
result=$("$driver" check "$project" "$voice" "$ids" --final) || {
  echo "last import: $result"
  exit 1
}
echo "$runs runs, $killed killed (at $from-$((from + span)) ms; start-up $idle ms, import of 50 pairs $took ms): $before before the import, $saving while copying (journal written, scene not yet saved), $deleting while deleting the sources, $after after the import, $unjournaled with copies not journaled; every check passed; after a last import: $result"
