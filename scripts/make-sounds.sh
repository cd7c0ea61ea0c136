#!/usr/bin/env bash
# Regenerates the game's sounds in content/sounds/ from nothing but sox and espeak-ng:
#   apt-get install -y sox espeak-ng      (tools for making the files only; the game never needs them)
#   bash scripts/make-sounds.sh
# Every file is mono, 16-bit, 22050 Hz (the engine converts to its output rate when it loads them). The music
# loops are synthesised note by note; the voice lines are spoken by espeak-ng and then filtered a little so
# they sound like a voice in the house (and, for the recorded call, like an old cassette).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/content/sounds"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

for tool in sox espeak-ng; do
  command -v "$tool" >/dev/null || { echo "make-sounds: $tool is missing (apt-get install -y sox espeak-ng)" >&2; exit 1; }
done

# Repeatable: sox's noise generators and its dither draw from a fixed seed, so a run gives the same files.
sox() { command sox -R "$@"; }
fmt=(-r 22050 -c 1 -b 16)
gen() { sox -n "${fmt[@]}" "$@"; }            # gen <file> synth ...
finish() { sox "$1" "${fmt[@]}" "$2" norm "${3:--1}"; }  # resample, normalise to the given peak (dB)

# --- music ---------------------------------------------------------------------------------------------
# note <file> <seconds> <semitones from A440 or "r" for a rest> [voice]
note() {
  local file=$1 len=$2 pitch=$3 voice=${4:-pluck}
  if [ "$pitch" = r ]; then
    gen "$file" trim 0 "$len"
  else
    gen "$file" synth "$len" "$voice" "%$pitch" fade 0 "$len" "$(echo "$len * 0.4" | bc -l)"
  fi
}
# track <name> <seconds per note> <voice> <pitches...>: the notes one after another.
track() {
  local name=$1 len=$2 voice=$3
  shift 3
  local files=() i=0
  for p in "$@"; do
    note "$work/${name}_$i.wav" "$len" "$p" "$voice"
    files+=("$work/${name}_$i.wav")
    i=$((i + 1))
  done
  sox "${files[@]}" "$work/$name.wav"
}

# The house: a tiptoeing tune in A minor, 12 s (48 quarter-beats of 0.25 s), bass on every half second.
track bg_melody 0.25 pluck \
  0 r 3 r 7 5 3 r  0 r 3 r 2 r -2 r   0 r 3 r 7 8 7 r  5 r 3 r 2 r 0 r \
  -5 r -2 r 0 r 3 2  0 r -2 r -5 r 0 r
track bg_bass 0.5 sine \
  -24 -17 -24 -17  -26 -19 -26 -19  -24 -17 -24 -17  -28 -21 -28 -21  -24 -17 -26 -19  -24 -17 -24 -24
sox -m -v 0.5 "$work/bg_melody.wav" -v 0.35 "$work/bg_bass.wav" "$work/bg.wav"
finish "$work/bg.wav" "$out/Background.wav" -3

# The menus: a bright C major loop, 12 s.
track menu_melody 0.25 pluck \
  3 7 10 7 15 r 14 r  12 r 10 r 8 r 7 r  5 8 12 8 17 r 15 r  14 r 12 r 10 r 8 r \
  7 10 15 10 19 r 17 15  14 12 10 8 7 r 3 r
track menu_bass 0.5 triangle \
  -21 -14 -21 -14  -16 -9 -16 -9  -19 -12 -19 -12  -14 -7 -14 -7  -21 -14 -16 -9  -14 -7 -21 -21
sox -m -v 0.5 "$work/menu_melody.wav" -v 0.3 "$work/menu_bass.wav" "$work/menu.wav"
finish "$work/menu.wav" "$out/MenuMusic.wav" -3

# --- effects -------------------------------------------------------------------------------------------
gen "$work/click.wav" synth 0.05 sine 1800 sine 2400 fade 0 0.05 0.045
finish "$work/click.wav" "$out/buttonClick.wav" -3

# Ding-dong: two bell tones with their overtones, each ringing out.
gen "$work/ding.wav" synth 0.7 sine 659 sine 1318 sine 1977 remix - fade 0 0.7 0.65
gen "$work/dong.wav" synth 1.0 sine 523 sine 1046 sine 1569 remix - fade 0 1.0 0.95
sox "$work/ding.wav" "$work/dong.wav" "$work/bell.wav"
finish "$work/bell.wav" "$out/Doorbell.wav" -2

# A phone buzzing on a table: three short pulses of a low square wave.
gen "$work/buzz.wav" synth 0.18 square 160 tremolo 30 90 lowpass 900
gen "$work/gap.wav" trim 0 0.08
sox "$work/buzz.wav" "$work/gap.wav" "$work/buzz.wav" "$work/gap.wav" "$work/buzz.wav" "$work/vib.wav"
finish "$work/vib.wav" "$out/Vibrate.wav" -4

# Water from a hose nozzle: filtered noise, loopable (it fades neither in nor out).
gen "$work/spray.wav" synth 2.0 pinknoise highpass 900 lowpass 6000 tremolo 7 15
finish "$work/spray.wav" "$out/Spray.wav" -6

# Footsteps: soft thumps with a little scuff, each a different weight.
gen "$work/step1.wav" synth 0.14 brownnoise lowpass 500 fade 0 0.14 0.12
gen "$work/step2.wav" synth 0.17 brownnoise lowpass 380 fade 0 0.17 0.15
gen "$work/step3.wav" synth 0.12 brownnoise lowpass 650 fade 0 0.12 0.1
for i in 1 2 3; do finish "$work/step$i.wav" "$out/Footstep$i.wav" -3; done

# Being seen: a sharp rising two-note sting, the moment a parent spots the child.
gen "$work/alert1.wav" synth 0.09 square 880 fade 0 0.09 0.02
gen "$work/alert2.wav" synth 0.22 square 1320 fade 0 0.22 0.12
sox "$work/alert1.wav" "$work/alert2.wav" "$work/alert.wav"
finish "$work/alert.wav" "$out/Alert.wav" -3

# The launcher: a rising whoosh.
gen "$work/rocket.wav" synth 0.9 brownnoise synth 0.9 sine amod 30-300 lowpass 2500 fade 0.02 0.9 0.4
finish "$work/rocket.wav" "$out/RocketFire.wav" -2

# Typing: key clicks at an uneven typist's pace, 2.4 s (the house's first hint types itself to them).
gen "$work/key_a.wav" synth 0.018 whitenoise highpass 2500 fade 0 0.018 0.015
gen "$work/key_b.wav" synth 0.022 whitenoise bandpass 1800 900 fade 0 0.022 0.019
keys=()
i=0
for gap in 0.05 0.03 0.06 0.02 0.04 0.07 0.03 0.05 0.02 0.06 0.04 0.03 0.08 0.02 0.05 0.03 0.06 0.04 0.02 0.05 \
           0.07 0.03 0.04 0.02 0.06 0.05 0.03 0.04 0.09 0.02 0.05 0.03 0.06 0.02 0.04 0.05 0.03 0.07 0.02 0.04; do
  gen "$work/key_gap$i.wav" trim 0 "$gap"
  if [ $((i % 3)) -eq 1 ]; then keys+=("$work/key_b.wav"); else keys+=("$work/key_a.wav"); fi
  keys+=("$work/key_gap$i.wav")
  i=$((i + 1))
done
sox "${keys[@]}" "$work/keys.wav"
finish "$work/keys.wav" "$out/KeyClicks.wav" -6

# --- voices --------------------------------------------------------------------------------------------
# say <file> <voice> <speed> <pitch> <text>
say() { espeak-ng -v "$2" -s "$3" -p "$4" -w "$work/say.wav" "$5"; cp "$work/say.wav" "$1"; }

# The Father calling the Mother, recorded on a cassette: band-limited with a faint hiss.
say "$work/call.wav" en-us+m3 140 35 "Mother! Come here, please!"
sox "$work/call.wav" "$work/call_tape.wav" highpass 300 lowpass 3400 overdrive 5 reverb 20
finish "$work/call_tape.wav" "$out/MotherComeHere.wav" -2

say "$work/coming.wav" en-us+f3 150 60 "Coming! Please wait!"
sox "$work/coming.wav" "$work/coming_room.wav" reverb 25
finish "$work/coming_room.wav" "$out/ComingPleaseWait.wav" -2

say "$work/fyell.wav" en-us+m1 170 30 "Hey! Get back here!"
finish "$work/fyell.wav" "$out/FatherYell.wav" -1
say "$work/myell.wav" en-us+f2 170 70 "Hey! Where do you think you are going?"
finish "$work/myell.wav" "$out/MotherYell.wav" -1

du -ch "$out"/*.wav | tail -1
