#!/usr/bin/python3
"""What a screen reader is told, read over the desktop's accessibility bus.

Runs the real program on a real X server under a window manager, with
accessibility on, and reads every window through AT-SPI as a screen reader
does: each window's tree, control by control, is held against one table of
roles, names and "labelled by" relations. It drives the program through the
same bus (pressing buttons, filling the text box) and the keyboard (the list's
menu by the Menu key and by Shift+F10), and counts the events a short run
sends.

    accessibility.py QUARVEL FIXTURE

accessibility.sh runs it on a session bus and an X server of its own.
"""
import collections
import os
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

QUARVEL, FIXTURE = sys.argv[1], sys.argv[2]

# Every window and control, in the order its window's accessible tree holds
# them (the design's order). The first row of a window is the window itself.
# A name ending in "*" is one that begins so. "labelled by" names design rows
# of the same window; each label must say it labels exactly those (label
# for), and no control may have a label the table does not give it. Qt's
# other relations (a button is "controller for" the window its click
# reaches) are its own.
#
# window | control | inside (frame) | role | name | labelled by
TABLE = [
    ("Quarvel", "", "", "frame", "Quarvel", ()),
    ("Quarvel", "Label1", "", "label", "Input file name", ()),
    ("Quarvel", "txtFileName", "", "text", "Input file name", ("Label1",)),
    ("Quarvel", "btnBrowse", "", "push button", "Browse", ()),
    ("Quarvel", "btnClose", "", "push button", "Close", ()),
    ("Quarvel", "btnStart", "", "push button", "Start", ()),
    ("Quarvel", "lstSitesList", "", "list", "Found sites", ()),
    ("Quarvel", "Label2", "", "label", "Found sites", ()),
    ("Quarvel", "btnMakeList", "", "push button", "Make list", ()),
    ("Quarvel", "btnCallCute", "", "push button", "Call cute", ()),
    ("Quarvel", "Line1", "", "separator", "", ()),
    ("Quarvel", "Line2", "", "separator", "", ()),

    ("BrowseDirs", "", "", "dialog", "Select directory", ()),
    ("BrowseDirs", "dirBrowseDirs", "", "list", "Folders", ()),
    ("BrowseDirs", "btnSelect", "", "push button", "Select", ()),
    ("BrowseDirs", "btnCancel", "", "push button", "Cancel", ()),
    ("BrowseDirs", "driveBrowseDrives", "", "combo box", "Drive", ()),
    ("BrowseDirs", "lstFiles", "", "list", "Files", ()),

    ("dlgWorking", "", "", "dialog", "Quarvel", ()),
    ("dlgWorking", "frmPerformance", "", "panel", "Performance", ()),
    ("dlgWorking", "Label15", "frmPerformance", "label", "seconds", ("frmPerformance",)),
    ("dlgWorking", "TimeEleapsed", "frmPerformance", "label", "Seconds elapsed: *",
     ("Label13", "frmPerformance")),
    ("dlgWorking", "Label13", "frmPerformance", "label", "Time elapsed", ("frmPerformance",)),
    ("dlgWorking", "Label12", "frmPerformance", "label", "per second", ("frmPerformance",)),
    ("dlgWorking", "Label11", "frmPerformance", "label", "per second", ("frmPerformance",)),
    ("dlgWorking", "Label10", "frmPerformance", "label", "per second", ("frmPerformance",)),
    ("dlgWorking", "zps", "frmPerformance", "label", "Sites per second: *", ("Label5", "frmPerformance")),
    ("dlgWorking", "sps", "frmPerformance", "label", "Strings per second: *", ("Label6", "frmPerformance")),
    ("dlgWorking", "lps", "frmPerformance", "label", "Lines per second: *", ("Label4", "frmPerformance")),
    ("dlgWorking", "Label6", "frmPerformance", "label", "Strings", ("frmPerformance",)),
    ("dlgWorking", "Label5", "frmPerformance", "label", "Sites", ("frmPerformance",)),
    ("dlgWorking", "Label4", "frmPerformance", "label", "Lines", ("frmPerformance",)),
    ("dlgWorking", "frmFileInfo", "", "panel", "File information", ()),
    ("dlgWorking", "frmTitle", "", "panel", "Analysis status", ()),
    ("dlgWorking", "Label1", "frmTitle", "label", "Analyzed lines", ("frmTitle",)),
    ("dlgWorking", "Label2", "frmTitle", "label", "Possible sites", ("frmTitle",)),
    ("dlgWorking", "Label3", "frmTitle", "label", "Possible strings", ("frmTitle",)),
    ("dlgWorking", "TotalLines", "frmTitle", "label", "Analyzed lines: *", ("Label1", "frmTitle")),
    ("dlgWorking", "TotalStrings", "frmTitle", "label", "Possible strings: *", ("Label3", "frmTitle")),
    ("dlgWorking", "TotalSitez", "frmTitle", "label", "Possible sites: *", ("Label2", "frmTitle")),

    ("dlgFilter", "", "", "dialog", "Quarvel", ()),
    ("dlgFilter", "pbFilter", "", "progress bar", "Filtering sites and building URLs", ("Label1",)),
    ("dlgFilter", "Label1", "", "label", "Filtering sites and building URLs", ()),
]

# The most events of a kind (a prefix of the event's type) that the short run
# may send; every kind is counted and printed. The run sends 150 to 165 in
# all (by Qt's version), some 50 of them name changes, nearly all as its two
# dialogs are made (Qt tells a label's name once for its caption and once for
# its spoken name), and some 25 value changes, 20 of them the progress bar's.
EVENT_LIMITS = {
    "": 155,
    "object:property-change:accessible-name": 56,
    # The counts' share grows with the run's length on a loaded machine; how
    # often each is told is bounded by its pace, below.
    "object:property-change:accessible-value": 45,
}

# Kinds the bound on all events leaves out: newer Qt tells every control of
# a window that goes that it is defunct (some 140 in the short run), which
# says nothing of how the counts are told; and the value changes, which have
# a bound of their own, since a loaded machine makes more of them.
UNBOUNDED = {"object:state-changed:defunct", "object:property-change:accessible-value"}

# The counts by the start of their spoken names, with what the short run's
# end on; the sites count carries on from the earlier runs' token table.
COUNTS = {"Analyzed lines: ": "6", "Possible strings: ": "8", "Possible sites: ": None}
# How often at most a count is told, besides once more at the end.
TELLS_PER_SECOND = 4

# The short run's input, and what the list then shows.
LISTED = ["/cut-off", "aa.bb.cc/index.html", "img.example.net\\pics\\a.png", "news.example.org",
          "x.example.org/my page.html", "zz.zz.zz"]

MENU = ["Copy", "Copy all", "Open in browser"]

passed = failed = 0


held = None   # the checks made on a window that may go meanwhile (checks_while)


def check(ok, what):
    global passed, failed
    if held is not None:
        held.append((ok, what))
        return ok
    print(("PASS: " if ok else "FAIL: ") + what, flush=True)
    if ok:
        passed += 1
    else:
        failed += 1
    return ok


def checks_while(there, make):
    """Makes checks on a window that may go while they are made: should one
    fail and the window be gone afterwards, they are dropped and this says
    False, to be made again on another showing; else they count."""
    global held
    held = []
    try:
        make()
    except GLib.Error:   # it went as it was read
        held.append((False, "the window answers"))
    made, held = held, None
    try:
        gone = not there()
    except GLib.Error:
        gone = True
    if not all(ok for ok, _ in made) and gone:
        print("NOTE: the window went while it was read; %d checks to make again" % len(made), flush=True)
        return False
    return all([check(ok, what) for ok, what in made])


def pump(seconds):
    """Lets events come in for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.005)


def wait_for(find, seconds, step=0.05):
    """Polls find() until it gives something, for up to that long; None if never."""
    end = time.monotonic() + seconds
    while True:
        try:
            found = find()
        except GLib.Error:   # an object that went away as it was asked
            found = None
        if found or time.monotonic() > end:
            return found
        pump(step)


def relation_targets(accessible, kind):
    return [relation.getTarget(i) for relation in accessible.getRelationSet()
            if relation.getRelationType() == kind for i in range(relation.getNTargets())]


def name_matches(name, expected):
    if expected.endswith("*"):
        return name.startswith(expected[:-1])
    return name == expected


def check_window(window, accessible):
    """Holds a window's tree against its rows; True if every row held."""
    rows = [row for row in TABLE if row[0] == window]
    ok = True
    # The rows of a frame are the children of that frame, in order.
    children = collections.defaultdict(list)
    for row in rows[1:]:
        children[row[2]].append(row)
    found = {"": accessible}   # design name -> accessible
    queue = [""]
    while queue:
        holder = queue.pop(0)
        got = list(found[holder])
        want = children[holder]
        ok &= check(len(got) == len(want), "%s%s holds %d controls (%d)" % (
            window, "." + holder if holder else "", len(want), len(got)))
        for row, child in zip(want, got):
            found[row[1]] = child
            if children[row[1]]:
                queue.append(row[1])
    paths = {child.path: name for name, child in found.items()}
    label_for = collections.defaultdict(set)
    for row in rows:
        _, control, _, role, name, labelled_by = row
        if labelled_by:
            for label in labelled_by:
                label_for[label].add(control)
    for row in rows:
        _, control, _, role, name, labelled_by = row
        child = found.get(control)
        what = "%s.%s" % (window, control) if control else window
        if child is None:
            ok &= check(False, "%s is in the tree" % what)
            continue
        ok &= check(role_of(child) == role, "%s is a %s (%s)" % (what, role, role_of(child)))
        ok &= check(name_matches(child.name, name), "%s is named %r (%r)" % (what, name, child.name))
        by = sorted(paths.get(t.path, t.name) for t in relation_targets(child, pyatspi.RELATION_LABELLED_BY))
        ok &= check(by == sorted(labelled_by), "%s is labelled by %s (%s)" % (what, list(labelled_by), by))
        to = sorted(paths.get(t.path, t.name) for t in relation_targets(child, pyatspi.RELATION_LABEL_FOR))
        ok &= check(to == sorted(label_for[control]), "%s labels %s (%s)" % (what, sorted(label_for[control]), to))
        if any(name.startswith(count) for count in COUNTS):
            spoken, value = spoken_count(child)
            ok &= check(value == spoken.rsplit(" ", 1)[-1],
                        "%s has the number its name says as its value (%s, %r)" % (what, value, spoken))
    return ok


def spoken_count(count):
    """A count's name and value, read as one: a count told between the two
    reads (a run goes on meanwhile) has both new, so the pair is read again."""
    for _ in range(20):
        name = count.name
        value = count_value(count)
        if count.name == name:
            break
    return name, value


def role_of(accessible):
    """An accessible's role by name; newer AT-SPI names a push button
    "button"."""
    role = accessible.getRoleName()
    return "push button" if role == "button" else role


def count_value(accessible):
    """A count's value as its name writes it."""
    return "%d" % accessible.queryValue().currentValue


class Program:
    def __init__(self, env):
        self.process = subprocess.Popen([QUARVEL], env=env)
        self.app = wait_for(self.find_app, 60)
        if not self.app:
            raise SystemExit("accessibility: the program never showed up on the accessibility bus")

    def find_app(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.process.pid and app.childCount:
                return app
        return None

    def windows(self):
        return [w for w in self.app if w is not None]

    def window(self, role, name, holding=None):
        """A shown window of that role and name, holding a child of that role if asked."""
        for w in self.windows():
            if role_of(w) == role and w.name == name and w.getState().contains(pyatspi.STATE_SHOWING):
                if holding is None or any(c.getRoleName() == holding for c in w):
                    return w
        return None

    def control(self, window, name, role=None):
        for child in window:
            if child.name == name and (role is None or role_of(child) == role):
                return child
        return None


def press(accessible):
    action = accessible.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            action.doAction(i)
            return
    raise SystemExit("accessibility: %s has no Press action" % accessible.name)


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)


def keycode(keysym):
    """The key a keyboard sends a keysym by, unshifted.

    Named by its keysym, xdotool may press the key at another level, with the
    modifiers that reach it: on newer keymaps (xkb-data 2.48 lists F10 at six
    levels) "shift+F10" becomes Shift+Alt+F10, which is no Shift+F10."""
    table = subprocess.run(["xmodmap", "-pke"], check=True, capture_output=True, text=True).stdout
    for line in table.splitlines():
        code, _, syms = line.partition("=")
        if syms.split()[:1] == [keysym]:
            return code.split()[1]
    raise SystemExit("accessibility: no key sends %s" % keysym)


def open_menu(how):
    """Opens the list's menu by a key: its items' names and where it stands.

    A popup menu is no child of the application (Qt lists windows, not
    popups); it says so when it shows, as screen readers hear it.
    """
    shown = []

    def listen(event):
        try:
            if event.source.getRoleName() == "popup menu":
                shown.append((event.source, event.detail1))
        except GLib.Error:   # gone already
            pass

    pyatspi.Registry.registerEventListener(listen, "object:state-changed:showing")
    try:
        key(how)
        if not wait_for(lambda: any(up for _, up in shown), 10):
            return None, None
        menu = next(menu for menu, up in shown if up)
        items = [item.name for item in menu]
        at = tuple(menu.queryComponent().getPosition(pyatspi.DESKTOP_COORDS))
        key("Escape")
        wait_for(lambda: shown[-1][1] == 0, 10)
        return items, at
    finally:
        pyatspi.Registry.deregisterEventListener(listen, "object:state-changed:showing")


def start_run(main, path):
    """Names the input file in the text box and presses Start, both through the bus."""
    starter(main)(path)


def starter(main):
    """What start_run does, with the controls found beforehand: a call that
    leaves the bus to the program's events at once."""
    box = next(c for c in main if c.getRoleName() == "text").queryEditableText()
    start = next(c for c in main if c.name == "Start")

    def start_run_now(path):
        box.setTextContents(path)
        press(start)
    return start_run_now


def main():
    work = tempfile.mkdtemp()
    # Accessibility on, as a desktop with a screen reader running has it.
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LANG="C.UTF-8")
    env.pop("QT_SCALE_FACTOR", None)

    wm = subprocess.Popen(["metacity"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    ready = wait_for(lambda: b"window id" in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                            capture_output=True).stdout, 20)
    if not ready:
        raise SystemExit("accessibility: metacity did not start")

    # The fixture, then one long line that keeps the status dialog up a while.
    long_input = os.path.join(work, "long.txt")
    with open(FIXTURE, "rb") as fixture, open(long_input, "wb") as out:
        out.write(fixture.read())
        out.write(b"a" * 3_000_000 + b"\n")

    program = Program(env)
    try:
        run_checks(program, long_input)
    finally:
        if program.process.poll() is None:
            program.process.kill()
        wm.kill()
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


def run_checks(program, long_input):
    main = wait_for(lambda: program.window("frame", "Quarvel"), 20)
    if not check(main is not None, "the main window is a frame named Quarvel"):
        return
    check_window("Quarvel", main)

    # The picker, opened and closed through the bus.
    press(program.control(main, "Browse"))
    picker = wait_for(lambda: program.window("dialog", "Select directory"), 20)
    if check(picker is not None, "Browse opens a dialog named Select directory"):
        check_window("BrowseDirs", picker)
        drives = program.control(picker, "Drive", "combo box")
        shown = drives.queryText().getText(0, -1)
        check(shown.startswith("/"), "the drive box gives the drive it shows as its text (%r)" % shown)
        folders = program.control(picker, "Folders", "list")
        names = [item.name for item in folders]
        check(names and all(n and n == n.strip() for n in names),
              "the folders are named by their names alone (%s)" % names[:4])
        press(program.control(picker, "Cancel"))
        check(wait_for(lambda: not program.window("dialog", "Select directory"), 20), "Cancel closes the picker")

    # A run: the status dialog while it reads, then the progress dialog, which
    # stands for 150 ms only before its pass, which gives the bus no turn; a
    # missed one is looked for again in another run.
    working_seen = filter_seen = False

    def progress_shown():
        return program.window("dialog", "Quarvel", holding="progress bar")

    runs = 0
    for runs in range(1, 6):
        start_run(main, long_input)
        working = wait_for(lambda: program.window("dialog", "Quarvel", holding="panel"), 30)
        if working and not working_seen:
            working_seen = True
            check_window("dlgWorking", working)
        progress = wait_for(progress_shown, 120, step=0.005)
        if progress:
            filter_seen = checks_while(progress_shown, lambda: check_window("dlgFilter", progress)) or filter_seen
        wait_for(lambda: len(program.windows()) == 1 and program.window("frame", "Quarvel"), 120)
        if filter_seen:
            break
    check(working_seen, "the status dialog was read")
    check(filter_seen, "the progress dialog was read whole (in run %d of at most 5)" % runs)

    # After the runs: the list and its buttons are shown, the list's items
    # are its entries; a menu by the Menu key and one by Shift+F10 are the same.
    check_window("Quarvel", main)
    sites = program.control(main, "Found sites", "list")
    check(sites.getState().contains(pyatspi.STATE_SHOWING), "the list is shown after a run")
    entries = [item.name for item in sites]
    check(set(entries) == set(LISTED), "the list holds the run's URLs (%s)" % entries)
    first = sites[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(first.x + first.width // 2), str(first.y + first.height // 2),
                    "click", "1"], check=True)
    # The pointer elsewhere: a menu opened by a key stands at the current item, not at the pointer.
    subprocess.run(["xdotool", "mousemove", "5", "5"], check=True)
    check(wait_for(lambda: sites.getState().contains(pyatspi.STATE_FOCUSED), 10), "a click on the list focuses it")
    by_menu_key = open_menu("Menu")
    by_shift_f10 = open_menu("shift+" + keycode("F10"))
    check(by_menu_key[0] == MENU, "the Menu key opens the list's menu (%s)" % (by_menu_key,))
    check(by_shift_f10 == by_menu_key, "Shift+F10 opens the same menu at the same place (%s)" % (by_shift_f10,))

    count_events(program, main, sites)

    press(program.control(main, "Close"))
    try:
        status = program.process.wait(20)
    except subprocess.TimeoutExpired:
        status = None
    check(status == 0, "Close ends the program (status %s)" % status)


def count_events(program, main, sites):
    """Counts the events a short run sends, kind by kind, with a listener registered.

    The run has ended once the list has grown and the main window is the
    only one left. Name and value changes are kept in order with their
    source; the source of a value change is asked at once for its name and
    value, as a screen reader asks, while the status dialog is still there.
    """
    counts = collections.Counter()
    told = []   # (kind, source, name, value) of each name or value change
    # The program's connection to the bus, as the event says it: asking for
    # the event's application would cost a call to the program each time,
    # and keep the listener far behind.
    bus_name = program.app.app.bus_name

    def listen(event):
        if event.source.app is not None and event.source.app.bus_name != bus_name:
            return
        counts[event.type] += 1
        kind = event.type.rsplit(":", 1)[-1]
        if not event.type.startswith("object:property-change:") or kind not in ("accessible-name", "accessible-value"):
            return
        name = value = None
        if kind == "accessible-value":
            try:
                name = event.source.name
                value = count_value(event.source) if counted(name) else None
            except GLib.Error:   # gone already
                pass
        told.append((kind, event.source.path, name, value))

    kinds = ["object", "window", "focus"]
    listed_before = sites.childCount
    start_run_now = starter(main)
    pyatspi.Registry.registerEventListener(listen, *kinds)
    started = time.monotonic()
    start_run_now(FIXTURE)
    ended = wait_for(lambda: sites.childCount > listed_before and len(program.windows()) == 1, 120, step=0.01)
    seconds = time.monotonic() - started
    pump(0.5)   # what is still on its way
    pyatspi.Registry.deregisterEventListener(listen, *kinds)
    check(ended, "the short run ended with more in the list")
    total = sum(counts.values())
    print("events of a short run (%s, %.1f s): %d in all" % (os.path.basename(FIXTURE), seconds, total))
    for kind, n in sorted(counts.items()):
        print("  %6d  %s" % (n, kind))
    check(total > 0, "the short run's events reach a listener")
    for prefix, limit in EVENT_LIMITS.items():
        n = sum(c for kind, c in counts.items() if kind.startswith(prefix) and (prefix or kind not in UNBOUNDED))
        check(n <= limit, "at most %d events %s* in the short run (%d)" % (limit, prefix, n))
    check_counts_told(told, seconds)


def counted(name):
    """The count a name is a count's name for, or None."""
    return next((count for count in COUNTS if name and name.startswith(count)), None)


def check_counts_told(told, seconds):
    """Each count is told at a human pace, as a name change and a value
    change together, and told its final value before the progress dialog
    opens: the first value change that is not a count's is the progress
    bar's, whose filter pass begins once it is shown."""
    opened = next((i for i, (kind, _, name, _) in enumerate(told) if kind == "accessible-value" and not counted(name)),
                  len(told))
    most = 1 + int(seconds * TELLS_PER_SECOND) + 1
    for count, final in COUNTS.items():
        values = [(i, source, name, value) for i, (kind, source, name, value) in enumerate(told)
                  if kind == "accessible-value" and counted(name) == count]
        if not check(values, "the short run tells %r* as a value change" % count):
            continue
        source = values[0][1]
        mine = [i for i, (_, s, _, _) in enumerate(told) if s == source]
        names = [i for i in mine if told[i][0] == "accessible-name"]
        check(len(values) <= most, "%r* is told at most %d times in %.1f s (%d)" % (count, most, seconds, len(values)))
        # Besides the two as the label is made, for its caption and its name.
        check(len(names) == len(values) + 2, "%r* is told a new name with each value (%d names, %d values)"
              % (count, len(names), len(values)))
        check(all(i < opened for i in mine), "%r* is told before the progress dialog opens (events %s, the dialog's %d)"
              % (count, mine, opened))
        _, _, name, last = values[-1]
        check(name == count + last, "%r* is named by the value it was last told (%r)" % (count, name))
        if final is not None:
            check(last == final, "%r* is last told %s, its final count (%s)" % (count, final, last))


if __name__ == "__main__":
    sys.exit(main())
