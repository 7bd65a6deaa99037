#!/usr/bin/python3
"""Synthesises every sound of the game with sox and encodes the ".MP3" ones with lame.

    /usr/bin/python3 tools/art/sounds.py        (writes Resources/sound/)

The two music tracks are loops of 64 s built bar by bar (a soft chord pad, a plucked arpeggio and, for the
battle, a bass pulse and a drum); the effects are short synthesised tones and noises. sox's noise is seeded
(-R), so a re-run gives the same sounds.
"""

import os
import shutil
import subprocess
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "Resources", "sound")
RATE = 44100


def sox(*args):
    subprocess.run(["sox", "-R", "-V1"] + [str(a) for a in args], check=True)


def synth(path, seconds, *voices, effects=(), channels=1):
    """voices: sox synth words, e.g. ("sine", "C4") or ("pluck", "E4")."""
    words = []
    for v in voices:
        words += list(v)
    sox("-n", "-r", RATE, "-c", channels, "-b", 16, path, "synth", seconds, *words, *effects)


def concat(path, parts):
    sox(*parts, path)


def mix(path, parts, volumes=None):
    args = ["-m"]
    for i, p in enumerate(parts):
        if volumes:
            args += ["-v", volumes[i]]
        args.append(p)
    sox(*args, path)


NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note(name, octave):
    return "%s%d" % (name, octave)


# ---------------------------------------------------------------- music

def pad_bar(tmp, i, seconds, chord, tremolo):
    path = os.path.join(tmp, "pad%d.wav" % i)
    voices = [("sine", n) for n in chord] + [("triangle", chord[0])]
    synth(path, seconds, *voices, effects=["tremolo", tremolo, 20, "fade", "q", seconds * 0.25, seconds,
                                           seconds * 0.3, "vol", 0.5])
    return path


def silence(path, seconds):
    sox("-n", "-r", RATE, "-c", 1, "-b", 16, path, "trim", 0, seconds)


def sequence_bar(tmp, prefix, i, step, steps, render):
    """One bar of equal steps: render(path, step_value) writes each step, then the steps are joined."""
    parts = []
    for j, value in enumerate(steps):
        p = os.path.join(tmp, "%s%d_%d.wav" % (prefix, i, j))
        render(p, value)
        parts.append(p)
    path = os.path.join(tmp, "%s%d.wav" % (prefix, i))
    concat(path, parts)
    return path


def arp_bar(tmp, i, step, notes, kind="pluck", vol=0.6):
    def play(p, n):
        if n is None:
            silence(p, step)
        else:
            synth(p, step, (kind, n), effects=["fade", "q", 0.005, step, step * 0.6, "vol", vol])

    return sequence_bar(tmp, "arp", i, step, notes, play)


def drum_bar(tmp, i, step, pattern):
    def hit(p, kind):
        if kind == "k":  # kick: a falling sine
            synth(p, step, ("sine", "110:40"), effects=["fade", "q", 0.002, step, step * 0.8, "vol", 0.9])
        elif kind == "s":  # snare: shaped noise
            synth(p, step, ("whitenoise",), effects=["highpass", 1500, "fade", "q", 0.002, step, step * 0.9,
                                                    "vol", 0.25])
        elif kind == "h":  # hat
            synth(p, step, ("whitenoise",), effects=["highpass", 6000, "fade", "q", 0.001, step * 0.5, step * 0.45,
                                                    "pad", 0, step * 0.5, "vol", 0.12])
        else:
            silence(p, step)

    return sequence_bar(tmp, "dr", i, step, pattern, hit)


def bass_bar(tmp, i, step, notes):
    def play(p, n):
        synth(p, step, ("square", n), effects=["lowpass", 600, "fade", "q", 0.005, step, step * 0.5, "vol", 0.35])

    return sequence_bar(tmp, "bs", i, step, notes, play)


def encode(wav, name, kbps):
    subprocess.run(["lame", "--quiet", "-b", str(kbps), "--noreplaygain", wav, os.path.join(OUT, name)], check=True)


def manor_music(tmp):
    # 16 bars of 4 s: C - Am - F - G, the melody turning a little each time round.
    chords = [["C3", "E3", "G3"], ["A2", "C3", "E3"], ["F2", "A2", "C3"], ["G2", "B2", "D3"]]
    arps = [
        [["C4", "E4", "G4", "C5", "G4", "E4", "G4", "E4"], ["A3", "C4", "E4", "A4", "E4", "C4", "E4", "C4"],
         ["F3", "A3", "C4", "F4", "C4", "A3", "C4", "A3"], ["G3", "B3", "D4", "G4", "D4", "B3", "D4", "B3"]],
        [["E4", "G4", "C5", "E5", "D5", "C5", "G4", "E4"], ["C4", "E4", "A4", "C5", "B4", "A4", "E4", "C4"],
         ["A3", "C4", "F4", "A4", "G4", "F4", "C4", "A3"], ["B3", "D4", "G4", "B4", "A4", "G4", "D4", "B3"]],
    ]
    melody = [["E5", "G5", "C6", "B5"], ["A5", "G5", "E5", None], ["F5", "A5", "C6", "A5"], ["G5", None, "D5", None],
              ["E5", "D5", "C5", "E5"], ["A5", "C6", "B5", "A5"], ["F5", "E5", "D5", "C5"], ["D5", "B4", "G4", None]]
    bars = []
    for i in range(16):
        k = i % 4
        pad = pad_bar(tmp, i, 4, chords[k], 0.25)
        arp = arp_bar(tmp, i, 0.5, arps[(i // 4) % 2][k], vol=0.5)
        parts, vols = [pad, arp], [0.7, 0.8]
        if i >= 8:  # a slow sung line over the second half
            parts.append(arp_bar(tmp, 200 + i, 1.0, melody[i % 8], kind="sine", vol=0.3))
            vols.append(0.8)
        bar = os.path.join(tmp, "bar%d.wav" % i)
        mix(bar, parts, vols)
        bars.append(bar)
    raw = os.path.join(tmp, "manor_raw.wav")
    concat(raw, bars)
    final = os.path.join(tmp, "bgmap.wav")
    sox(raw, "-c", 2, final, "reverb", 45, 50, 80, "norm", -3)
    encode(final, "bgmap.MP3", 112)


def battle_music(tmp):
    # 32 bars of 2 s: Am - F - G - E with a driving bass and drums.
    chords = [["A2", "C3", "E3"], ["F2", "A2", "C3"], ["G2", "B2", "D3"], ["E2", "G#2", "B2"]]
    basses = [["A1"] * 8, ["F1"] * 8, ["G1"] * 8, ["E1"] * 8]
    arps = [["A4", "E4", "C5", "E4", "A4", "E4", "B4", "C5"], ["F4", "C4", "A4", "C4", "F4", "C4", "G4", "A4"],
            ["G4", "D4", "B4", "D4", "G4", "D4", "A4", "B4"], ["E4", "B3", "G#4", "B3", "E4", "B3", "G#4", "B4"]]
    bars = []
    for i in range(32):
        k = i % 4
        pad = pad_bar(tmp, i, 2, chords[k], 0.5)
        bass = bass_bar(tmp, i, 0.25, basses[k])
        drums = drum_bar(tmp, i, 0.25, ["k", "h", "s", "h", "k", "k", "s", "h"])
        parts, vols = [pad, bass, drums], [0.6, 0.8, 0.9]
        if i >= 8:  # the lead comes in after the first round
            parts.append(arp_bar(tmp, 100 + i, 0.25, arps[k], kind="square", vol=0.18))
            vols.append(0.8)
        bar = os.path.join(tmp, "bbar%d.wav" % i)
        mix(bar, parts, vols)
        bars.append(bar)
    raw = os.path.join(tmp, "battle_raw.wav")
    concat(raw, bars)
    final = os.path.join(tmp, "bgbattle.wav")
    sox(raw, "-c", 2, final, "reverb", 25, 50, 50, "norm", -3)
    encode(final, "bgbattle.MP3", 112)


# ---------------------------------------------------------------- effects

def effect(tmp, name, seconds, voices, effects, parts=None):
    """One effect: a synth line, or a sequence of (seconds, voices, effects) parts joined end to end."""
    wav = os.path.join(tmp, name + ".tmp.wav")
    if parts:
        pieces = []
        for j, (s, v, e) in enumerate(parts):
            p = os.path.join(tmp, "%s_%d.wav" % (name, j))
            synth(p, s, *v, effects=e)
            pieces.append(p)
        concat(wav, pieces)
    else:
        synth(wav, seconds, *voices, effects=effects)
    final = os.path.join(tmp, name + ".wav")
    sox(wav, "-r", 22050, final, "norm", -2)
    if name.endswith("_wav"):
        shutil.copy(final, os.path.join(OUT, name[:-4] + ".wav"))
    else:
        encode(final, name + ".MP3", 64)


def fx(seconds, fade_out=None):
    return ["fade", "q", 0.003, seconds, fade_out if fade_out is not None else seconds * 0.7]


def effects(tmp):
    effect(tmp, "playerdie", 0.9, [("sawtooth", "600:110"), ("sine", "300:55")], ["lowpass", 1800] + fx(0.9))
    effect(tmp, "playerhurt", 0.25, [("square", "260:180"), ("pinknoise",)], ["lowpass", 1500] + fx(0.25))
    effect(tmp, "playeratk", 0.28, [("whitenoise",), ("sine", "300:1200")], ["bandpass", 1800, "1.5q"] + fx(0.28))
    effect(tmp, "enemydie", 0, [], [], parts=[
        (0.12, [("pluck", "E4")], fx(0.12)), (0.12, [("pluck", "C4")], fx(0.12)),
        (0.4, [("pluck", "A3"), ("brownnoise",)], ["lowpass", 1200] + fx(0.4))])
    effect(tmp, "enemyhurt", 0.2, [("square", "200:140")], ["lowpass", 1200] + fx(0.2))
    effect(tmp, "enemyatk", 0.3, [("sawtooth", "220:80"), ("brownnoise",)], ["lowpass", 900] + fx(0.3))
    effect(tmp, "alchemy", 0, [], [], parts=[
        (0.09, [("sine", "C6"), ("sine", "G6")], fx(0.09, 0.05)),
        (0.09, [("sine", "E6"), ("sine", "B6")], fx(0.09, 0.05)),
        (0.45, [("sine", "G6"), ("sine", "C7")], fx(0.45))])
    effect(tmp, "collection", 0, [], [], parts=[
        (0.1, [("pluck", "C5")], fx(0.1)), (0.3, [("pluck", "G5")], fx(0.3))])
    effect(tmp, "openboard", 0.25, [("sine", "320:640"), ("triangle", "160:320")], fx(0.25))
    effect(tmp, "popup", 0.14, [("sine", "880:1320")], fx(0.14))
    effect(tmp, "recall", 1.0, [("sine", "400:1600"), ("sine", "600:2400")], ["tremolo", 12, 60] + fx(1.0))
    effect(tmp, "newview_wav", 1.0, [("sine", "C5"), ("sine", "E5"), ("sine", "G5")], ["tremolo", 6, 30] + fx(1.0))
    effect(tmp, "openwarehouse", 0, [], [], parts=[
        (0.12, [("sine", "120:60"), ("brownnoise",)], ["lowpass", 700] + fx(0.12)),
        (0.3, [("pluck", "G4")], fx(0.3))])
    effect(tmp, "undefine_wav", 0.06, [("sine", "1400:900")], fx(0.06, 0.05))
    effect(tmp, "step1", 0.09, [("brownnoise",), ("sine", "140:80")], ["lowpass", 600] + fx(0.09))
    effect(tmp, "step2", 0.09, [("brownnoise",), ("sine", "120:70")], ["lowpass", 500] + fx(0.09))
    effect(tmp, "fastAdd_wav", 0.05, [("sine", "1700")], fx(0.05, 0.04))
    effect(tmp, "buidFinish", 0, [], [], parts=[
        (0.12, [("pluck", "C5"), ("sine", "C4")], fx(0.12)), (0.12, [("pluck", "E5"), ("sine", "E4")], fx(0.12)),
        (0.12, [("pluck", "G5"), ("sine", "G4")], fx(0.12)), (0.5, [("pluck", "C6"), ("sine", "C5")], fx(0.5))])
    effect(tmp, "lack_wav", 0, [], [], parts=[
        (0.15, [("square", "330")], ["lowpass", 1200] + fx(0.15, 0.05)),
        (0.25, [("square", "220")], ["lowpass", 1000] + fx(0.25))])
    effect(tmp, "hit", 0.16, [("whitenoise",), ("sine", "180:60")], ["lowpass", 2500] + fx(0.16))


def main():
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        effects(tmp)
        manor_music(tmp)
        battle_music(tmp)


if __name__ == "__main__":
    main()
