#!/usr/bin/env python3
"""Finishes the site after the game is linked: the page, the web app manifest, the icons (drawn
here, so no picture file is kept in the tree) and the offline worker, whose cache name carries a
digest of the site so a new build replaces the old one on the player's phone."""
import argparse
import hashlib
import json
import math
import pathlib
import shutil
import struct
import sys
import zlib

# The cup colours of the board, as the icon shows them.
CUP_COLOURS = [(226, 74, 74), (74, 142, 226), (246, 196, 64), (84, 186, 104)]
BACKGROUND = (41, 46, 61)
TRAY = (236, 232, 222)


def png(width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
            chunk(b"IEND", b""))


def icon(size):
    """Four cups of four colours standing in a light tray, on the game's night blue; the corners
    are left plain so a phone's mask of any shape crops only background."""
    s = float(size)
    cups = []
    for i, colour in enumerate(CUP_COLOURS):
        cx = s * (0.26 + 0.16 * i)
        cups.append((cx, colour))
    top, bottom = s * 0.34, s * 0.66
    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        if s * 0.16 <= px <= s * 0.84 and s * 0.62 <= py <= s * 0.72:
            return TRAY
        for cx, colour in cups:
            t = (py - top) / (bottom - top)
            if 0.0 <= t <= 1.0:
                half = s * (0.055 + 0.02 * (1.0 - t))
                if abs(px - cx) <= half:
                    shade = 0.82 + 0.18 * math.cos((px - cx) / half * 1.4)
                    return tuple(min(255, int(c * shade)) for c in colour)
        return BACKGROUND
    return png(size, size, pixel)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", required=True, help="the site's sources (web/)")
    parser.add_argument("--site", required=True, help="the built site")
    args = parser.parse_args()
    web, site = pathlib.Path(args.web), pathlib.Path(args.site)
    site.mkdir(parents=True, exist_ok=True)
    for name in ("index.html",):
        shutil.copyfile(web / name, site / name)
    for size in (192, 512):
        (site / ("icon-%d.png" % size)).write_bytes(icon(size))
    manifest = {
        "name": "Sortwell",
        "short_name": "Sortwell",
        "description": "A colour-sorting puzzle: send the cups to the trays of their colour.",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "portrait",
        "background_color": "#292e3d",
        "theme_color": "#292e3d",
        "icons": [{"src": "icon-%d.png" % s, "sizes": "%dx%d" % (s, s), "type": "image/png", "purpose": "any maskable"}
                  for s in (192, 512)],
    }
    (site / "manifest.webmanifest").write_text(json.dumps(manifest, indent=2) + "\n")
    files = ["./", "index.html", "sortwell.js", "sortwell.wasm", "content/levels.json", "fonts/DejaVuSans.ttf",
             "fonts/DejaVuSans-Bold.ttf", "manifest.webmanifest", "icon-192.png", "icon-512.png"]
    digest = hashlib.sha256()
    for name in files[1:]:
        path = site / name
        if not path.exists():
            sys.stderr.write("build_site: %s is missing from the site\n" % path)
            return 1
        digest.update(path.read_bytes())
    worker = (web / "sw.js").read_text()
    worker = worker.replace("@CACHE_NAME@", "sortwell-" + digest.hexdigest()[:16]).replace("@FILES@", json.dumps(files))
    (site / "sw.js").write_text(worker)
    return 0


if __name__ == "__main__":
    sys.exit(main())
