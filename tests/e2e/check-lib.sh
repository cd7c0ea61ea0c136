# Sourced by the e2e checks: what they all do before and after a playthrough.

# seed_prefs DB KEY=INT...: a fresh preference store holding these integers (a fixture such as coins to spend).
seed_prefs() {
  python3 - "$@" <<'PY'
import sqlite3
import sys

db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL) "
           "WITHOUT ROWID")
for pair in sys.argv[2:]:
    key, value = pair.split("=", 1)
    db.execute("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, 0, ?)", (key, int(value)))
db.commit()
PY
}

# window_workdir: skips the check (77) without xvfb-run, else moves into a fresh directory removed on exit, where
# the playthrough's pictures land; $work names it.
window_workdir() {
  if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is not installed: skipped"
    exit 77
  fi
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cd "$work" || exit 1
}

# window_outdir DIR: as window_workdir, but the pictures land in DIR (emptied first) and stay there to be looked at.
window_outdir() {
  if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is not installed: skipped"
    exit 77
  fi
  work=$1
  rm -rf "$work"
  mkdir -p "$work"
  cd "$work" || exit 1
}

# play_in_window GAME SCRIPT [OPTION...]: plays the script in a window under Xvfb with its data in $work/data;
# a failed playthrough fails the check.
play_in_window() {
  local game=$1 script=$2
  shift 2
  xvfb-run -a -s "-screen 0 1280x720x24" "$game" --fixed-dt 0.0166667 "$@" --data-dir "$work/data" --play "$script" \
    || { echo "the playthrough failed"; exit 1; }
}

# check WHAT FILE X0 Y0 X1 Y1 RMIN RMAX GMIN GMAX BMIN BMAX MIN: counts the picture's pixels in the colour range
# inside the region through $stats (png_stats); a miss names WHAT and sets ok=1.
check() {
  local what=$1
  shift
  echo -n "$what: "
  "$stats" "$@" || { echo "  not seen: $what"; ok=1; }
}
