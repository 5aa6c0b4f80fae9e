#!/usr/bin/python3
"""Plays array-demo the way a screen reader user does: through AT-SPI only.

Presses Start and Next by their accessible actions, reads the cells, the executing line and the screen by their
accessible names, descriptions and text, and listens for the change events a screen reader would speak.
Usage: a11y_client.py SECONDS (the time it may take in all). Ends with the line "N passed, M failed".
"""

import re
import sys
import time

import pyatspi
from gi.repository import GLib

FIRST_ROW = "  2  3  4  5  6  7  8  9 10 11 12"
SECOND_ROW = " 11 10  9  8  7  7 10 11 12 13 14"
CLOSING = "Программа закончена..."
IDLE, WRITTEN, READ = "не используется", "записано", "прочитано"
EXECUTING = " — выполняется"

CELL = re.compile(r"^(A\[(\d+)\]|i) = ")
LINE = re.compile(r"^Строка (\d+): ")


class OutOfTime(Exception):
    pass


class Clock:
    def __init__(self, seconds):
        self.end = time.monotonic() + seconds

    def wait_for(self, what, probe, limit=15.0):
        """Polls probe until it gives a true value; AT-SPI errors count as "not yet"."""
        end = min(self.end, time.monotonic() + limit)
        error = None
        while True:
            pump_events()
            try:
                value = probe()
                if value:
                    return value
            except GLib.GError as e:
                error = e
            if time.monotonic() > end:
                raise OutOfTime(f"waiting for {what}" + (f" ({error})" if error else ""))
            time.sleep(0.02)


def pump_events():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def settle(seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump_events()
        time.sleep(0.02)


def fresh(acc):
    """The object with its cached properties dropped, so every read goes to the program."""
    acc.clear_cache()
    return acc


def name(acc):
    return fresh(acc).name


def descendants(root):
    stack = [root]
    while stack:
        acc = stack.pop()
        for child in acc:
            if child is not None:
                yield child
                stack.append(child)


class Window:
    """The program's accessible objects that the run changes."""

    def __init__(self, app):
        self.buttons, self.cells, self.lines, self.screen = {}, {}, {}, None
        for acc in descendants(app):
            role, text = acc.getRole(), acc.name
            if role == pyatspi.ROLE_PUSH_BUTTON and text in ("Start", "Next", "Stop", "Auto", "Pause"):
                self.buttons[text] = acc
            elif m := CELL.match(text):
                self.cells[m.group(1)] = acc
            elif m := LINE.match(text):
                self.lines[int(m.group(1))] = acc
            elif text == "Экран":
                self.screen = acc

    def complete(self):
        return len(self.buttons) == 5 and len(self.cells) == 12 and len(self.lines) == 18 and self.screen

    def executing(self):
        """The number of the line marked as executing, 0 when none is."""
        marked = [k for k, acc in self.lines.items() if name(acc).endswith(EXECUTING)]
        return marked[0] if len(marked) == 1 else 0 if not marked else -1

    def screen_lines(self):
        text = fresh(self.screen).queryText()
        return text.getText(0, -1).replace("\u2029", "\n").split("\n")

    def enabled(self, button):
        return fresh(self.buttons[button]).getState().contains(pyatspi.STATE_ENABLED)

    def press(self, button, clock):
        """Presses by the button's accessible action, then waits until the step shows."""
        before = self.executing()
        action = self.buttons[button].queryAction()
        names = [action.getName(i).lower() for i in range(action.nActions)]
        action.doAction(names.index("press") if "press" in names else 0)
        clock.wait_for(f"{button} to take effect", lambda: self.executing() != before, limit=5.0)


class Results:
    def __init__(self):
        self.passed, self.failed = 0, 0

    def check(self, what, actual, expected):
        if actual == expected:
            self.passed += 1
        else:
            self.failed += 1
            print(f"FAIL {what}: got {actual!r}, expected {expected!r}")


def find_program(clock):
    def probe():
        desktop = pyatspi.Registry.getDesktop(0)
        apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
        return next((a for a in apps if a is not None and a.name == "array-demo"), None)

    app = clock.wait_for("array-demo on the accessibility bus", probe)

    def whole_window():
        window = Window(app)
        return window if window.complete() else None

    return clock.wait_for("the window's cells, lines, buttons and screen", whole_window)


def check_cells(results, window, when, expected):
    for cell, (text, mark) in expected.items():
        results.check(f"{when}: {cell} name", name(window.cells[cell]), text)
        results.check(f"{when}: {cell} mark", fresh(window.cells[cell]).description, mark)


def play(results, window, clock, spoken):
    window.press("Start", clock)
    results.check("after Start: executing line", window.executing(), 6)
    results.check("after Start: Start enabled", window.enabled("Start"), False)
    results.check("after Start: Next enabled", window.enabled("Next"), True)
    results.check("after Start: i", name(window.cells["i"]), "i = 0")

    nexts = 0
    for target, checks in CHECKPOINTS:
        while nexts < target:
            window.press("Next", clock)
            nexts += 1
        checks(results, window, f"Start + {nexts} Next")

    for text in ("A[3] = 5", "i = 3", "Строка 7: A[i] := 2 + i;" + EXECUTING):
        results.check(f"name change spoken: {text}", text in spoken["name"], True)
    for mark in (WRITTEN, READ, IDLE):
        results.check(f"mark change spoken: {mark}", mark in spoken["description"], True)


def at_7(results, window, when):
    results.check(f"{when}: executing line", window.executing(), 7)
    results.check(f"{when}: line 7", name(window.lines[7]), "Строка 7: A[i] := 2 + i;" + EXECUTING)
    check_cells(results, window, when, {"A[3]": ("A[3] = 5", WRITTEN), "i": ("i = 3", READ),
                                        "A[2]": ("A[2] = 4", IDLE), "A[4]": ("A[4] = ?!", IDLE)})


def at_32(results, window, when):
    results.check(f"{when}: executing line", window.executing(), 9)
    check_cells(results, window, when, {"A[4]": ("A[4] = 6", READ), "i": ("i = 4", IDLE)})
    results.check(f"{when}: screen", window.screen_lines(), ["  2  3  4  5  6"])


def at_49(results, window, when):
    results.check(f"{when}: executing line", window.executing(), 14)
    check_cells(results, window, when, {"A[10]": ("A[10] = 14", WRITTEN), "A[0]": ("A[0] = 11", READ)})
    results.check(f"{when}: screen", window.screen_lines(), [FIRST_ROW, ""])


def at_end(results, window, when):
    results.check(f"{when}: executing line", window.executing(), 0)
    results.check(f"{when}: screen", window.screen_lines(), [FIRST_ROW, SECOND_ROW, CLOSING])
    expected = {f"A[{j}]": (f"A[{j}] = ?!", IDLE) for j in range(11)}
    expected["i"] = ("i = ?!", IDLE)
    check_cells(results, window, when, expected)
    results.check(f"{when}: Start enabled", window.enabled("Start"), True)
    results.check(f"{when}: Next enabled", window.enabled("Next"), False)


CHECKPOINTS = [(7, at_7), (32, at_32), (49, at_49), (86, at_end)]


def main():
    clock = Clock(float(sys.argv[1]) if len(sys.argv) > 1 else 60.0)
    results = Results()
    spoken = {"name": set(), "description": set()}

    # What a screen reader would speak on each change: the changed text, read from the event's source.
    def heard(event):
        kind = event.type.split(":")[-1].replace("accessible-", "")
        if kind in spoken:
            source = fresh(event.source)
            spoken[kind].add(source.name if kind == "name" else source.description)

    try:
        window = find_program(clock)
        # Only now: a program still starting up can miss the news that someone listens.
        pyatspi.Registry.registerEventListener(heard, "object:property-change:accessible-name",
                                               "object:property-change:accessible-description")
        settle(0.5)
        play(results, window, clock, spoken)
    except (OutOfTime, GLib.GError) as e:
        results.failed += 1
        print(f"FAIL {e}")
    print(f"{results.passed} passed, {results.failed} failed")
    return 0 if results.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
