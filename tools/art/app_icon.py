#!/usr/bin/env python3
"""The desktop icon: the boot screen's planet with the manor's house standing on it, in the hicolor sizes.

Made from the game's own pictures (Resources/loading/planet.png, Resources/manor/b110101.png) with the standard
library only, so it runs anywhere the other generators do:  tools/art/app_icon.py
Writes packaging/icons/<N>x<N>.png (packaging/icons/scalable.svg is drawn by hand after them).
"""
import pathlib
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
SIZES = (16, 32, 48, 64, 128, 256, 512)


def read_png(path):
    data = path.read_bytes()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 6, 0):
                raise SystemExit(f"{path}: only 8-bit RGBA without interlacing is read here")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - 4] if x >= 4 else 0
            up = previous[x]
            corner = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return width, height, rows


def sample(image, u, v):
    """The pixel at (u, v) in 0..1 of the image, as straight RGBA floats; transparent outside."""
    width, height, rows = image
    x, y = int(u * width), int(v * height)
    if not (0 <= x < width and 0 <= y < height):
        return (0.0, 0.0, 0.0, 0.0)
    p = rows[y][x * 4:x * 4 + 4]
    return (p[0], p[1], p[2], p[3] / 255.0)


def over(top, under):
    a = top[3] + under[3] * (1 - top[3])
    if a == 0:
        return (0.0, 0.0, 0.0, 0.0)
    mix = [(top[i] * top[3] + under[i] * under[3] * (1 - top[3])) / a for i in range(3)]
    return (mix[0], mix[1], mix[2], a)


def render(size, planet, house, grain=4):
    """Each pixel averages grain x grain samples (premultiplied), so the small sizes stay smooth."""
    out = bytearray()
    for y in range(size):
        out.append(0)
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(grain):
                for sx in range(grain):
                    u = (x + (sx + 0.5) / grain) / size
                    v = (y + (sy + 0.5) / grain) / size
                    colour = sample(planet, u, v)
                    # The house fills the middle half of the planet, standing a little below its centre.
                    colour = over(sample(house, (u - 0.22) / 0.56, (v - 0.26) / 0.56), colour)
                    for i in range(3):
                        acc[i] += colour[i] * colour[3]
                    acc[3] += colour[3]
            n = grain * grain
            alpha = acc[3] / n
            rgb = [round(acc[i] / acc[3]) if acc[3] else 0 for i in range(3)]
            out += bytes(rgb) + bytes([round(alpha * 255)])
    return out


def write_png(path, size, raw):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
                     chunk(b"IEND", b""))


def main():
    planet = read_png(ROOT / "Resources/loading/planet.png")
    house = read_png(ROOT / "Resources/manor/b110101.png")
    folder = ROOT / "packaging/icons"
    folder.mkdir(parents=True, exist_ok=True)
    for size in SIZES:
        write_png(folder / f"{size}x{size}.png", size, render(size, planet, house, 4 if size <= 128 else 2))
        print(f"{folder / f'{size}x{size}.png'}")


if __name__ == "__main__":
    main()
