#!/bin/bash
# Checks of the whole encoder by decoders no one here wrote:
#   libbcg729 decodes the packed 8 kbit/s stream of espeak-ng speech (clean
#   and mixed with noise) at least as well as bcg729's own encoder's stream,
#   minus 1 dB of segmental SNR; digital silence gives only SID and
#   no-transmission frames; the comfort noise of white and low-pass noise
#   keeps their level (within 2.5 dB) and tilt; ffmpeg decodes the serial form of a stream coded
#   with VAD off at 8 and 6.4 kbit/s. A missing oracle is a failure, not a
#   skip.
#   oracle_check.sh G729ENC BCG729_CHECK WORKDIR
set -euo pipefail
enc=$1 check=$2 work=$3
mkdir -p "$work" && cd "$work"
for tool in espeak-ng sox ffmpeg; do
  command -v $tool >/dev/null || { echo "oracle missing: $tool" >&2; exit 1; }
done
[ -x "$check" ] || { echo "oracle missing: bcg729 harness (libbcg729-dev)" >&2; exit 1; }
raw="-t raw -r 8000 -c 1 -b 16 -e signed"

# espeak-ng opens its sound output even when it writes a file: PulseAudio's
# client would make its runtime folder in $TMPDIR and link it from the user's
# ~/.config. Both stay in the work folder.
mkdir -p voice
HOME=$PWD/voice XDG_RUNTIME_DIR=$PWD/voice espeak-ng -w speech.wav "The quick brown fox jumps over the lazy dog. \
Please call me back when you have a moment. I will be at the office until six o'clock tonight."
sox speech.wav $raw speech.raw rate 8000
sox -n $raw silence.raw trim 0 1
cat silence.raw speech.raw silence.raw > clean.pcm
len=$(( $(stat -c %s clean.pcm) / 16000 + 1 ))
sox -n $raw noise.raw synth $len whitenoise vol 0.03
sox -m $raw clean.pcm $raw noise.raw $raw noisy.pcm trim 0 $(( $(stat -c %s clean.pcm) / 2 ))s

echo "== harness on bcg729's own stream"
"$check" encode clean.pcm bcg.g729
"$check" types bcg.g729
for f in clean noisy; do
  echo "== $f speech"
  "$enc" $f.pcm $f.g729
  "$check" types $f.g729
  "$check" snr $f.pcm $f.g729
done

echo "== silence"
sox -n $raw silence3.raw trim 0 3
"$enc" silence3.raw silence.g729
out=$("$check" types silence.g729)
echo "$out"
[[ "$out" == "speech 0 sid "* ]] || { echo "silence coded as speech" >&2; exit 1; }
[[ "$out" != *"sid 0 "* ]] || { echo "silence without a SID frame" >&2; exit 1; }

# Comfort noise: the SID frames' energy index and noise LSFs give back the
# level and the spectral tilt of the background (SNR above counts speech
# frames only). White noise and noise below 400 Hz, the same on every run.
echo "== comfort noise"
sox -R -n $raw white.raw synth 4 whitenoise vol 0.03
sox -R -n $raw low.raw synth 4 whitenoise lowpass 400 vol 0.3
for f in white low; do
  "$enc" $f.raw $f.g729
  "$check" cnlevel $f.raw $f.g729 2.5 0.15
done

echo "== ffmpeg, serial form, VAD off"
"$enc" --vad-off --serial clean.bit --synth synth8k.pcm clean.pcm clean_off.g729
ffmpeg -nostdin -hide_banner -loglevel error -y -f bit -i clean.bit -f s16le -ar 8000 -ac 1 ffmpeg.pcm
"$check" pcmsnr clean.pcm ffmpeg.pcm 1.5
# The decoder rebuilds what the coder synthesised (up to its post-filter).
"$check" pcmsnr synth8k.pcm ffmpeg.pcm 6
"$check" decode clean_off.g729 bcg_off.pcm
"$check" pcmsnr clean.pcm bcg_off.pcm 1.5
"$check" pcmsnr synth8k.pcm bcg_off.pcm 6
echo "== ffmpeg, serial form, 6.4 kbit/s, VAD off"
"$enc" --rate 6.4 --vad-off --serial clean6k4.bit --synth synth6k4.pcm clean.pcm clean6k4.g729
ffmpeg -nostdin -hide_banner -loglevel error -y -f bit -i clean6k4.bit -f s16le -ar 8000 -ac 1 ffmpeg6k4.pcm
"$check" pcmsnr clean.pcm ffmpeg6k4.pcm 1.0
"$check" pcmsnr synth6k4.pcm ffmpeg6k4.pcm 6
echo "all oracle checks passed"
