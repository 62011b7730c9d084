#!/usr/bin/env python3
"""Cuts the game's fonts down to the glyphs it can show: printable ASCII and Latin-1, and every
other character that appears in the game's source texts. The full faces are about 700 KB each;
the subsets are a small part of that."""
import argparse
import pathlib
import re
import subprocess
import sys


def text_characters(folders):
    found = set()
    for folder in folders:
        for path in pathlib.Path(folder).rglob("*"):
            if path.suffix not in (".cpp", ".h", ".json"):
                continue
            text = path.read_text(encoding="utf-8", errors="ignore")
            codes = [ord(ch) for ch in text]
            # Characters written as C++ escapes (the settings gear is "\u2699") are shown too.
            for short, long in re.findall(r"\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})", text):
                codes.append(int(short or long, 16))
            # And those spelled out as their UTF-8 bytes ("\xE2\x98\x85").
            for run in re.findall(r"(?:\\x[0-9A-Fa-f]{2})+", text):
                spelled = bytes(int(byte, 16) for byte in re.findall(r"[0-9A-Fa-f]{2}", run))
                codes.extend(ord(ch) for ch in spelled.decode("utf-8", errors="ignore"))
            found.update(code for code in codes if code > 0xFF)
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pyftsubset", default="pyftsubset")
    parser.add_argument("--out", required=True)
    parser.add_argument("--texts", nargs="+", default=[])
    parser.add_argument("fonts", nargs="+")
    args = parser.parse_args()
    extra = text_characters(args.texts)
    ranges = ["U+0020-007E", "U+00A0-00FF", "U+FFFD"] + ["U+%04X" % c for c in sorted(extra)]
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    for font in args.fonts:
        target = out / pathlib.Path(font).name
        command = [args.pyftsubset, font, "--unicodes=" + ",".join(ranges), "--output-file=" + str(target),
                   # The game's text renderer uses neither hinting nor layout features beyond kerning.
                   "--no-hinting", "--layout-features=kern", "--name-IDs=*", "--notdef-outline"]
        result = subprocess.run(command, capture_output=True, text=True)
        if result.returncode != 0 or not target.exists():
            sys.stderr.write("subset_fonts: %s failed:\n%s%s" % (font, result.stdout, result.stderr))
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
