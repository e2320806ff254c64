#!/usr/bin/env python3
"""Writes the default event sounds into data/sounds (or the folder given).

Each sound is a few sine partials under a smooth envelope: short, soft and
well below full scale, so that a sound on every button click does not tire.
The output is the same on every run, so regenerated files diff cleanly.
"""

import math
import pathlib
import struct
import sys
import wave

RATE = 22050
PEAK = 0.30  # about -10 dBFS
EDGE_MS = 2.0  # fade in and out, so no sound starts or stops with a pop


def tone(ms, partials, decay_ms=None, sweep_to=None):
    """Samples of one note.

    partials: (frequency factor, level) pairs over a base frequency; the base
    is the first partial's factor, sweep_to glides it linearly to that value.
    decay_ms: time constant of an exponential decay; None holds the level.
    """
    count = int(RATE * ms / 1000)
    base = partials[0][0]
    end = sweep_to if sweep_to is not None else base
    edge = max(1, int(RATE * EDGE_MS / 1000))
    samples = []
    phase = 0.0
    for n in range(count):
        t = n / RATE
        frequency = base + (end - base) * n / count
        phase += 2 * math.pi * frequency / RATE
        value = sum(level * math.sin(phase * factor / base) for factor, level in partials)
        if decay_ms is not None:
            value *= math.exp(-t * 1000 / decay_ms)
        value *= min(1.0, n / edge, (count - 1 - n) / edge)
        samples.append(value)
    return samples


def silence(ms):
    return [0.0] * int(RATE * ms / 1000)


def write(folder, name, samples):
    loudest = max(abs(s) for s in samples) or 1.0
    frames = b"".join(struct.pack("<h", round(s / loudest * PEAK * 32767)) for s in samples)
    with wave.open(str(folder / name), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)
    print(f"{name}: {round(len(samples) * 1000 / RATE)} ms, {(folder / name).stat().st_size} bytes")


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    folder = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "data" / "sounds"
    folder.mkdir(parents=True, exist_ok=True)

    # A soft, woody click.
    write(folder, "click.wav", tone(40, [(1400, 1.0), (2800, 0.35), (4200, 0.1)], decay_ms=7))
    # Lighter and higher than the click: it may sound for every command of a macro.
    write(folder, "tick.wav", tone(32, [(2600, 1.0), (5200, 0.2)], decay_ms=5))
    # Two quick rising blips: something was added.
    write(folder, "rec.wav",
          tone(45, [(880, 1.0), (1760, 0.25)], decay_ms=30)
          + silence(10)
          + tone(60, [(1320, 1.0), (2640, 0.25)], decay_ms=35))
    # An upward glide for a window that opens, closes or changes size.
    write(folder, "expand.wav", tone(160, [(420, 1.0), (840, 0.3), (1260, 0.1)], sweep_to=1100))
    # A two-note bell chime, a fourth apart.
    write(folder, "tmrstart.wav",
          tone(95, [(659.25, 1.0), (1318.5, 0.4), (1977.75, 0.15)], decay_ms=70)
          + tone(125, [(880.0, 1.0), (1760.0, 0.4), (2640.0, 0.15)], decay_ms=90))


if __name__ == "__main__":
    main()
