#!/usr/bin/env python3
"""Writes the level file for the site without its indentation and spacing: the same JSON, read
the same by the game, in a third of the bytes. A key given twice is refused here, as the game's
loader refuses it, rather than dropped by the rewriting."""
import argparse
import json
import os
import sys


def refuse_repeats(pairs):
    seen = {}
    for key, value in pairs:
        if key in seen:
            raise ValueError("the key %r is given twice" % key)
        seen[key] = value
    return seen


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source")
    parser.add_argument("target")
    args = parser.parse_args()
    try:
        with open(args.source, encoding="utf-8") as source:
            levels = json.load(source, object_pairs_hook=refuse_repeats)
    except (OSError, ValueError) as error:
        sys.stderr.write("pack_levels: %s: %s\n" % (args.source, error))
        return 1
    os.makedirs(os.path.dirname(os.path.abspath(args.target)), exist_ok=True)
    with open(args.target, "w", encoding="utf-8") as target:
        json.dump(levels, target, ensure_ascii=False, separators=(",", ":"), allow_nan=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
