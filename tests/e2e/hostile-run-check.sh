#!/usr/bin/env bash
# hostile-run-check.sh GAME: the real binary against bad command lines and hostile files. Each case must end, with
# its exit status (2 for a bad argument, 1 when the start scene cannot be played, 0 when the game goes on) and a
# line that says what is wrong. A case that hangs is ended after two minutes (a Debug build on a fully loaded
# machine can take longer than one) and fails; a failure says how long the case ran.
set -uo pipefail
game=${1:?usage: hostile-run-check.sh GAME}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

deep() { head -c "$1" /dev/zero | tr '\0' '['; head -c "$1" /dev/zero | tr '\0' ']'; }

mkfifo "$work/fifo"
mkdir -p "$work/dir" "$work/broken-content/scenes" "$work/broken-data" "$work/rc-data" "$work/settings-data" \
  "$work/timeout-data"
printf '{"steps": [' >"$work/bad.json"
deep 100000 >"$work/deep.json"
# A start scene that is there but cannot be loaded.
printf '{"scenes": ["First"]}' >"$work/broken-content/build.json"
printf '{"objects": [' >"$work/broken-content/scenes/First.json"
printf '{"contentDir": "%s"}' "$work/broken-content" >"$work/broken-data/settings.json"
# A remote-configuration answer 100,000 levels deep (under the 1 MiB cap) in the data directory.
{ printf '{"Max_PauseButton_AD":'; deep 100000; printf '}'; } >"$work/rc-data/remote_config.json"
deep 100000 >"$work/settings-data/settings.json"
printf '{"remoteConfig": {"timeoutSeconds": "nan", "pollSeconds": 0}}' >"$work/timeout-data/settings.json"

failed=0
# check RC REGEX [--xvfb] -- ARGS...
check() {
  local want=$1 regex=$2 wrap=()
  shift 2
  if [ "$1" = "--xvfb" ]; then
    shift
    if ! command -v xvfb-run >/dev/null; then
      echo "skipped (no xvfb-run): $*"
      return
    fi
    # The system's GL libraries keep a few allocations until exit; they are not ours to free.
    wrap=(env ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1280x720x24")
  fi
  [ "$1" = "--" ] && shift
  local out rc start=$SECONDS
  out=$(timeout 120 "${wrap[@]}" "$game" "$@" 2>&1)
  rc=$?
  if [ "$rc" -ne "$want" ] || ! grep -Eq -- "$regex" <<<"$out"; then
    echo "FAILED: sneakout $* -> exit $rc (expected $want) after $((SECONDS - start)) s, output:"
    tail -n 15 <<<"$out"
    failed=1
  else
    echo "ok: sneakout $* -> $rc"
  fi
}

check 2 "--seconds: expected a number of seconds" -- --headless --seconds nan
check 2 "--fixed-dt: expected a frame time" -- --headless --fixed-dt nan --frames 3
check 2 "--seed: expected a whole number" -- --headless --seed -1
check 2 "--frames: expected a whole number" -- --headless --frames 99999999999999999999999
check 2 "--play: expected a value" -- --headless --play ""
check 2 "dir: is a directory" -- --headless --play "$work/dir"
check 2 "/dev/zero: is not a regular file" -- --headless --play /dev/zero
check 2 "fifo: is not a regular file" -- --headless --play "$work/fifo"
check 2 "missing.json: cannot be read" -- --headless --play "$work/missing.json"
check 2 "bad.json: not valid JSON" -- --headless --play "$work/bad.json"
check 2 "deep.json: nested 100000 levels deep" -- --headless --play "$work/deep.json"
check 2 "There is no scene at build index 99" -- --headless --scene 99 --frames 3
check 1 "Cannot start scene \"First\": it could not be loaded" -- --headless --frames 3 --data-dir "$work/broken-data"
# The game goes on past hostile files in its data directory.
check 0 "remote config: fetch failed: the answer: nested 100001 levels deep" -- \
  --headless --seconds 3 --scene First --data-dir "$work/rc-data"
check 0 "Settings: .*settings.json: nested 100000 levels deep" -- \
  --headless --frames 3 --data-dir "$work/settings-data"
check 0 "/remoteConfig/pollSeconds: expected a number of seconds from 1 to 86400, found \"0\"" -- \
  --headless --frames 3 --data-dir "$work/timeout-data"
check 0 "/remoteConfig/timeoutSeconds: expected a number of seconds from 0.1 to 600, found \"nan\"" -- \
  --headless --frames 3 --data-dir "$work/timeout-data"
# A screenshot that cannot be written is an error, not a success.
check 1 "Screenshot: cannot write /dev/full \(No space left on device\)" --xvfb -- \
  --scene Demo --frames 2 --screenshot /dev/full --data-dir "$work/timeout-data"
exit $failed
