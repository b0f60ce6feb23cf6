#!/usr/bin/env bash
# Two headless game processes play the city's online free ride together, each as a player would
# (--free-ride): the first opens the room and drives off, the second joins and drives off; each
# must see the other's car, and the first must see the second's car drive off.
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
pids+=($!)
wait_for "$dir/a.log" "Free ride: driving the networked car" 90 || exit 1
(run b 7200) &
pids+=($!)
wait_for "$dir/b.log" "Free ride: drove" 90 || exit 1
wait_for "$dir/a.log" "Free ride: a remote car drove off" 40 || exit 1

fail=0
for f in a b; do
  grep -q "is a remote car" "$dir/$f.log" || { echo "game $f saw no other car"; fail=1; }
  grep -q "Free ride: drove" "$dir/$f.log" || { echo "game $f did not drive"; fail=1; }
done
if [ $fail -ne 0 ]; then
  for f in a b; do echo "== $f"; grep -E "Free ride|NetworkCar|net:|Room|error|warning" "$dir/$f.log" | tail -20; done
fi
exit $fail
