#!/usr/bin/env bash
# Two headless game processes meet in one room of a spawned citydrive-server: the first creates
# the free-ride room, the second joins it, and each sees the other.
# Usage: TwoGamesMeet.sh <citydrive> <citydrive-server> <scratch dir>
set -u
game="$1"
server="$2"
dir="$3"
rm -rf "$dir" && mkdir -p "$dir"

"$server" --port 0 > "$dir/server.log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null' EXIT

wait_for() {  # file pattern seconds
  for _ in $(seq 1 $(($3 * 10))); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "no '$2' in $1 after $3 s"; cat "$1"; return 1
}
wait_for "$dir/server.log" "listening on" 10 || exit 1
address=$(sed -n 's/.*listening on \([0-9.]*:[0-9]*\).*/\1/p' "$dir/server.log" | head -1)

"$game" --headless --meet --server "$address" --frames 240 --prefs "$dir/a.sqlite" > "$dir/a.log" 2>&1 &
first=$!
wait_for "$dir/a.log" "Room joined" 20 || exit 1
# The second one comes by the environment variable.
CITYDRIVE_SERVER="$address" "$game" --headless --meet --frames 90 --prefs "$dir/b.sqlite" \
  > "$dir/b.log" 2>&1
wait "$first"

fail=0
grep -q "Meeting: 2 players" "$dir/b.log" || { echo "the second game met no one:"; cat "$dir/b.log"; fail=1; }
grep -q "Player connected" "$dir/a.log" || { echo "the first game saw no one come:"; cat "$dir/a.log"; fail=1; }
room_a=$(grep -o "Room '[^']*'" "$dir/a.log" | head -1)
room_b=$(grep -o "Room '[^']*'" "$dir/b.log" | head -1)
[ -n "$room_a" ] && [ "$room_a" = "$room_b" ] || { echo "different rooms: $room_a / $room_b"; fail=1; }
exit $fail
