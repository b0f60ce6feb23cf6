#!/usr/bin/env bash
# Two headless game processes play the city's online free ride together, each as a player would
# (--free-ride): the first opens the room and drives off, the second joins and drives off; each
# must see the other's car, and the first must see the second's car move before it goes.
# With a server binary they meet on a spawned citydrive-server; with "embedded" the first game's
# in-process server serves both.
# Usage: TwoGamesFreeRide.sh <citydrive> <citydrive-server|embedded> <scratch dir>
set -u
game="$1"
server="$2"
dir="$3"
rm -rf "$dir" && mkdir -p "$dir"

wait_for() {  # file pattern seconds
  for _ in $(seq 1 $(($3 * 10))); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "no '$2' in $1 after $3 s"; tail -30 "$1"; return 1
}

pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done' EXIT
flags=()
if [ "$server" != embedded ]; then
  "$server" --port 0 > "$dir/server.log" 2>&1 &
  pids+=($!)
  wait_for "$dir/server.log" "listening on" 10 || exit 1
  address=$(sed -n 's/.*listening on \([0-9.]*:[0-9]*\).*/\1/p' "$dir/server.log" | head -1)
  flags=(--server "$address")
fi

run() {  # name frames; the game takes the shell's place, so its pid is the game's
  exec "$game" --headless --free-ride --start-at MissionStart_OnlineFreeRide "${flags[@]}" \
    --frames "$2" --prefs "$dir/$1.sqlite" > "$dir/$1.log" 2>&1
}
(run a 7200) &
first=$!
pids+=($first)
wait_for "$dir/a.log" "Free ride: driving the networked car" 60 || exit 1
(run b 1200) || { echo "the second game failed:"; tail -30 "$dir/b.log"; exit 1; }
wait_for "$dir/a.log" "Free ride: a remote car went" 15 || exit 1
kill "$first" 2>/dev/null

fail=0
for f in a b; do
  grep -q "is a remote car" "$dir/$f.log" || { echo "game $f saw no other car"; fail=1; }
  grep -q "Free ride: drove" "$dir/$f.log" || { echo "game $f did not drive"; fail=1; }
done
moved=$(sed -n 's/.*a remote car went after moving \([0-9.]*\) m.*/\1/p' "$dir/a.log" | head -1)
awk -v m="${moved:-0}" 'BEGIN { exit !(m >= 5) }' || { echo "the other car moved ${moved:-0} m"; fail=1; }
exit $fail
