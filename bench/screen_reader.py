#!/usr/bin/python3
"""A screen reader's ear, for timing the program with one listening.

Registers on the accessibility bus for every kind of event, as a screen
reader does, and counts what arrives; it reads nothing back from the
program. Prints "ready" once registered. Each line "count" on standard input
is answered, once no event has come for a second, with what came since the
last answer: "<total> <kind>=<n> ...". It ends with its standard input.

    screen_reader.py
"""
import collections
import sys
import time

import pyatspi
from gi.repository import GLib

KINDS = ["object", "window", "focus"]
QUIET_SECONDS = 1.0

counts = collections.Counter()
last_event = time.monotonic()


def listen(event):
    global last_event
    counts[event.type] += 1
    last_event = time.monotonic()


def answer_when_quiet():
    if time.monotonic() - last_event < QUIET_SECONDS:
        return True   # ask again
    kinds = " ".join("%s=%d" % (kind, n) for kind, n in sorted(counts.items()))
    print(("%d %s" % (sum(counts.values()), kinds)).strip(), flush=True)
    counts.clear()
    return False


def on_input(source, condition):
    line = sys.stdin.readline()
    if not line:
        pyatspi.Registry.stop()
        return False
    if line.strip() == "count":
        GLib.timeout_add(100, answer_when_quiet)
    return True


def main():
    pyatspi.Registry.registerEventListener(listen, *KINDS)
    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
    print("ready", flush=True)
    pyatspi.Registry.start()
    return 0


if __name__ == "__main__":
    sys.exit(main())
