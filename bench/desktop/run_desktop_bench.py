#!/usr/bin/python3
"""Quorvane on a real X display against its floors, bare Qt programs that do
the least each step needs (bench/desktop/*_floor.cpp), started alternately in
pairs: start-up until the main window is mapped and first painted, resident
memory once it is painted and idle, a click on Generate Lotto 649 until the
numbers are painted, and Help > Contents until the help window is painted.
Each figure is given as the median of the pairs' ratios (program / floor) with
their range, and the medians of both; in English, in French and on GTK's dark
Adwaita theme. It also tells which of libcups, libgnutls, libkrb5, libgssapi,
libavahi and libQt6PrintSupport the program has mapped once it has drawn a set.

Everything runs on an Xvfb display of its own with openbox and a private
session bus (as tests/support/session.sh sets them up), each program from a
fresh copy in a scratch folder with a home and XDG folders of its own, so the
user's display and files are never touched. Every process started here is
ended by its id.

Usage: run_desktop_bench.py BUILD_DIR [--pairs N] [--variants en,fr,dark]
"""

import argparse
import os
import re
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, display, error
from Xlib.ext import damage, xtest

# Form1's client area at 96 dots per inch (6720 x 5760 twips) and, in it, what
# the click measures: the Generate Lotto 649 button and the row of its six
# number boxes. The click floor puts its button and boxes at the same places.
CLIENT_WIDTH, CLIENT_HEIGHT = 448, 384
BUTTON_CENTRE = (140 + 169 // 2, 120 + 33 // 2)
NUMBERS_ROW = (40, 72, 360 + 49 - 40, 33)  # x, y, width, height

VARIANTS = {
    "en": ("English", {"LANG": "en_CA.UTF-8"}),
    "fr": ("French", {"LANG": "fr_CA.UTF-8", "LANGUAGE": "fr_CA"}),
    "dark": ("dark", {"LANG": "en_CA.UTF-8", "QT_QPA_PLATFORMTHEME": "gtk3",
                      "GTK_THEME": "Adwaita:dark"}),
}
# Help > Contents by its access keys (README, Languages): Alt+H then C, in
# French Alt+A (Aide) then S (Sommaire).
HELP_KEYS = {"en": ("h", "c"), "fr": ("a", "s"), "dark": ("h", "c")}
# The help floor's menu, with the same access keys as the program's.
HELP_MENU = {"en": ("&Help", "&Contents"), "fr": ("&Aide", "&Sommaire"),
             "dark": ("&Help", "&Contents")}

LIBRARIES = ("libcups", "libgnutls", "libkrb5", "libgssapi", "libavahi", "libQt6PrintSupport")

LATER_CLICKS = 4
# How long nothing is painted before a window counts as settled.
QUIET = 0.15
# Bounds that only catch a stall; nothing measured comes near them.
TIMEOUT = 20


class Failure(Exception):
    pass


class Window:
    def __init__(self, override):
        self.override = override
        self.pid = None
        self.mapped_at = None
        self.damage = []  # (time, x, y, width, height)


class Screen:
    """The display, and what happens on every top-level window, timed as it
    arrives: maps and damage (XDamage, one raw rectangle per drawing)."""

    def __init__(self, name):
        self.d = display.Display(name)
        # A window gone before it could be watched is no error here.
        self.d.set_error_handler(lambda *_: None)
        self.d.damage_query_version()
        self.damage_event = self.d.query_extension("DAMAGE").first_event + damage.DamageNotifyCode
        self.root = self.d.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.pid_atom = self.d.intern_atom("_NET_WM_PID")
        self.active_atom = self.d.intern_atom("_NET_ACTIVE_WINDOW")
        self.name_atom = self.d.intern_atom("_NET_WM_NAME")
        self.windows = {}
        self.d.flush()

    def pump(self, timeout):
        # Events a reply brought in are already queued: no waiting for more.
        if not self.d.pending_events():
            ready, _, _ = select.select([self.d.fileno()], [], [], max(timeout, 0))
            if not ready and not self.d.pending_events():
                return
        now = time.perf_counter()
        while self.d.pending_events():
            self.handle(self.d.next_event(), now)

    def handle(self, event, now):
        if event.type == X.CreateNotify and event.parent.id == self.root.id:
            window = event.window
            self.windows[window.id] = Window(event.override)
            window.change_attributes(event_mask=X.StructureNotifyMask)
            window.damage_create(damage.DamageReportRawRectangles)
            self.d.flush()
            # Mapped before it could be watched: counted from now.
            try:
                if window.get_attributes().map_state != X.IsUnmapped:
                    self.windows[window.id].mapped_at = now
            except error.XError:
                pass
        elif event.type == X.MapNotify:
            known = self.windows.get(event.window.id)
            if known and known.mapped_at is None:
                known.mapped_at = now
        elif event.type == X.DestroyNotify:
            self.windows.pop(event.window.id, None)
        elif event.type == self.damage_event:
            known = self.windows.get(event.drawable.id)
            if known:
                area = event.area
                known.damage.append((now, area.x, area.y, area.width, area.height))

    def wait(self, condition, what, timeout=TIMEOUT):
        end = time.perf_counter() + timeout
        while True:
            found = condition()
            if found:
                return found
            if time.perf_counter() > end:
                raise Failure(f"no {what} within {timeout} s")
            self.pump(min(0.05, end - time.perf_counter()))

    def pid_of(self, wid, known):
        if known.pid is None:
            try:
                prop = self.d.create_resource_object("window", wid).get_full_property(
                    self.pid_atom, X.AnyPropertyType)
                known.pid = prop.value[0] if prop else 0
            except error.XError:
                known.pid = 0
        return known.pid

    def mapped_window(self, pid, override=False, besides=()):
        """The first mapped top-level of the process (a menu when override)."""
        for wid, known in self.windows.items():
            if (known.mapped_at is not None and known.override == override and
                    wid not in besides and self.pid_of(wid, known) == pid):
                return wid
        return None

    def first_paint(self, wid):
        known = self.windows[wid]
        self.wait(lambda: known.damage, "painting of the window")
        return known.damage[0][0]

    def settle(self, wid, quiet=QUIET):
        """Waits until the window has not been painted for `quiet` seconds."""
        known = self.windows[wid]
        end = time.perf_counter() + TIMEOUT
        while time.perf_counter() < end:
            last = known.damage[-1][0] if known.damage else 0
            if time.perf_counter() - last >= quiet:
                return
            self.pump(quiet)
        raise Failure("the window kept painting")

    def painted_in(self, wid, since, box):
        x0, y0, width, height = box
        for when, x, y, w, h in self.windows[wid].damage:
            if when >= since and x < x0 + width and x + w > x0 and y < y0 + height and y + h > y0:
                return when
        return None

    def wait_active(self, wid):
        def active():
            prop = self.root.get_full_property(self.active_atom, X.AnyPropertyType)
            return prop is not None and wid in prop.value
        self.wait(active, "focus on the window")

    def title(self, wid):
        try:
            prop = self.d.create_resource_object("window", wid).get_full_property(
                self.name_atom, X.AnyPropertyType)
        except error.XError:
            return None
        return prop.value.decode("utf-8", "replace") if prop else None

    def origin(self, wid):
        window = self.d.create_resource_object("window", wid)
        place = window.translate_coords(self.root, 0, 0)
        geometry = window.get_geometry()
        return -place.x, -place.y, geometry.width, geometry.height

    def fake(self, kind, detail=0, x=0, y=0):
        xtest.fake_input(self.d, kind, detail, root=self.root.id if kind == X.MotionNotify else X.NONE,
                         x=x, y=y)
        self.d.flush()

    def key(self, name, kind):
        self.fake(kind, self.d.keysym_to_keycode(XK.string_to_keysym(name)))


class Session:
    """Xvfb, openbox and a private bus in a scratch folder, ended on exit."""

    def __init__(self):
        self.tmp = tempfile.mkdtemp(prefix="quorvane-bench-desktop.")
        self.processes = []
        home = os.path.join(self.tmp, "home")
        os.makedirs(home)
        runtime = os.path.join(self.tmp, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = {"PATH": "/usr/bin:/bin", "HOME": home, "XDG_RUNTIME_DIR": runtime}
        self.start_display()
        self.start_window_manager()
        self.start_bus()

    def spawn(self, argv, log, **kwargs):
        with open(os.path.join(self.tmp, log), "wb") as out:
            process = subprocess.Popen(argv, env=self.env, cwd=self.env["HOME"], stdout=out,
                                       stderr=subprocess.STDOUT, **kwargs)
        self.processes.append(process)
        return process

    def start_display(self):
        read, write = os.pipe()
        self.spawn(["Xvfb", "-displayfd", str(write), "-nolisten", "tcp", "-screen", "0",
                    "1024x768x24"], "xvfb.log", pass_fds=(write,))
        os.close(write)
        ready, _, _ = select.select([read], [], [], TIMEOUT)
        number = os.read(read, 64).decode().strip() if ready else ""
        os.close(read)
        if not number:
            raise Failure("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number
        self.screen = Screen(self.env["DISPLAY"])

    def start_window_manager(self):
        ready = os.path.join(self.tmp, "wm-ready")
        self.spawn(["openbox", "--sm-disable", "--startup", "touch " + ready], "wm.log")
        check = self.screen.d.intern_atom("_NET_SUPPORTING_WM_CHECK")
        self.screen.wait(lambda: os.path.exists(ready) and
                         self.screen.root.get_full_property(check, X.AnyPropertyType),
                         "openbox on the display")

    def start_bus(self):
        read, write = os.pipe()
        self.bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--nosyslog",
                               f"--print-address={write}"], "bus.log", pass_fds=(write,))
        os.close(write)
        ready, _, _ = select.select([read], [], [], TIMEOUT)
        address = os.read(read, 1024).decode().strip() if ready else ""
        os.close(read)
        if not address:
            raise Failure("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def close(self):
        # What the bus started for the programs (the accessibility bus) goes first.
        children = subprocess.run(["ps", "-o", "pid=", "--ppid", str(self.bus.pid)],
                                  capture_output=True, text=True).stdout.split()
        for pid in [int(child) for child in children] + [p.pid for p in reversed(self.processes)]:
            end(pid)
        shutil.rmtree(self.tmp, ignore_errors=True)


def end(pid):
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    for _ in range(50):
        try:
            if os.waitpid(pid, os.WNOHANG)[0] == pid:
                return
        except ChildProcessError:  # not ours to reap: polled instead
            if not os.path.exists(f"/proc/{pid}"):
                return
        time.sleep(0.1)
    try:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    except (ProcessLookupError, ChildProcessError):
        pass


class Launch:
    """One program started from a fresh copy: its own folder, home and XDG
    folders; its output (and the winners log) in the copy's folder. argv
    names files of the copy."""

    def __init__(self, session, files, argv, variant_env):
        self.session = session
        self.screen = session.screen
        self.folder = tempfile.mkdtemp(dir=session.tmp, prefix="run.")
        self.program_dir = os.path.join(self.folder, "program")
        for source, target in files:
            target = os.path.join(self.program_dir, target)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy2(source, target)
        home = os.path.join(self.folder, "home")
        os.makedirs(home)
        env = dict(session.env, HOME=home, XDG_CONFIG_HOME=home + "/.config",
                   XDG_DATA_HOME=home + "/.local/share", XDG_CACHE_HOME=home + "/.cache",
                   XDG_STATE_HOME=home + "/.local/state", QT_QPA_PLATFORM="xcb", **variant_env)
        self.log = os.path.join(self.program_dir, "program.log")
        argv = [os.path.join(self.program_dir, arg) for arg in argv]
        with open(self.log, "wb") as out:
            self.started = time.perf_counter()
            self.process = subprocess.Popen(argv, env=env, cwd=home, stdout=out,
                                            stderr=subprocess.STDOUT)
        self.main = None

    def wait_main_window(self):
        """Seconds from the process start until its window is mapped, and
        until its first painted frame."""
        self.main = self.screen.wait(lambda: self.alive() and self.screen.mapped_window(
            self.process.pid), "window")
        painted = self.screen.first_paint(self.main)
        return (self.screen.windows[self.main].mapped_at - self.started, painted - self.started)

    def alive(self):
        if self.process.poll() is not None:
            raise Failure(f"the program ended with status {self.process.returncode}")
        return True

    def idle_rss(self):
        """Resident memory in MiB once the window is painted and idle: no
        painting and no processor time for a while."""
        def cpu():
            with open(f"/proc/{self.process.pid}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            return int(fields[11]) + int(fields[12])
        for _ in range(100):
            before = cpu()
            self.screen.settle(self.main, 0.3)
            if cpu() == before:
                break
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
        raise Failure("no VmRSS")

    def click_generate(self):
        """Seconds from the release of a click on the Generate button until
        the damage that paints the new numbers."""
        x, y, _, height = self.screen.origin(self.main)
        top = height - CLIENT_HEIGHT  # the menu bar, where there is one
        log = os.path.join(self.program_dir, "print.txt")
        size = os.path.getsize(log) if os.path.exists(log) else 0
        self.screen.fake(X.MotionNotify, x=x + BUTTON_CENTRE[0], y=y + top + BUTTON_CENTRE[1])
        self.screen.settle(self.main)
        self.screen.fake(X.ButtonPress, 1)
        self.screen.settle(self.main)
        released = time.perf_counter()
        self.screen.fake(X.ButtonRelease, 1)
        row = (NUMBERS_ROW[0], NUMBERS_ROW[1] + top) + NUMBERS_ROW[2:]
        painted = self.screen.wait(lambda: self.screen.painted_in(self.main, released, row),
                                   "numbers painted after the click")
        # The click did what it is measured for: an entry in the winners log.
        self.screen.wait(lambda: os.path.exists(log) and os.path.getsize(log) > size,
                         "entry in the winners log")
        self.screen.settle(self.main)
        return painted - released

    def mapped_libraries(self):
        with open(f"/proc/{self.process.pid}/maps") as maps:
            paths = {line.split()[-1] for line in maps if "/" in line}
        return sorted({os.path.basename(p) for p in paths
                       if os.path.basename(p).startswith(LIBRARIES)})

    def open_help(self, keys, title):
        """Seconds from the key that picks Help > Contents in the open Help
        menu until the help window is painted."""
        screen = self.screen
        screen.wait_active(self.main)
        screen.key("Alt_L", X.KeyPress)
        screen.key(keys[0], X.KeyPress)
        screen.key(keys[0], X.KeyRelease)
        screen.key("Alt_L", X.KeyRelease)
        menu = screen.wait(lambda: screen.mapped_window(self.process.pid, override=True),
                           "Help menu")
        screen.first_paint(menu)
        screen.settle(menu)
        pressed = time.perf_counter()
        screen.key(keys[1], X.KeyPress)
        screen.key(keys[1], X.KeyRelease)
        viewer = screen.wait(lambda: screen.mapped_window(self.process.pid, besides=(self.main,)),
                             "help window")
        painted = screen.first_paint(viewer)
        self.expect_title(viewer, title)
        return painted - pressed

    def expect_title(self, wid, title):
        """Checks that the window is the help (the keys could have opened
        another window), titled as its file is."""
        self.screen.wait(lambda: self.screen.title(wid) == title, f'window titled "{title}"')

    def close(self, failed=False):
        end(self.process.pid)
        if failed and os.path.exists(self.log):
            with open(self.log, errors="replace") as log:
                for line in log.readlines()[-15:]:
                    print("  | " + line.rstrip(), file=sys.stderr)
        shutil.rmtree(self.folder, ignore_errors=True)


def run_pair(session, build, variant, index):
    """One pair: the program, then its three floors, or the floors first on
    every other pair, so neither side always meets the caches the other left."""
    _, env = VARIANTS[variant]
    app = os.path.join(build, "app")
    floors = os.path.join(build, "bench", "desktop")
    help_file = "fr/lotto.hlp" if variant == "fr" else "lotto.hlp"
    with open(os.path.join(app, help_file), encoding="utf-8") as hlp:
        help_title = re.search(r"<title>([^<]*)</title>", hlp.read()).group(1)
    program_files = [(os.path.join(app, "quorvane"), "quorvane"),
                     (os.path.join(app, "lotto.hlp"), "lotto.hlp"),
                     (os.path.join(app, "fr", "lotto.hlp"), "fr/lotto.hlp")]

    def launch(files, argv):
        return Launch(session, files, argv, env)

    figures = {"program": {}, "floor": {}}

    def program():
        run = launch(program_files, ["quorvane"])
        failed = True
        try:
            out = figures["program"]
            out["mapped"], out["painted"] = run.wait_main_window()
            out["rss"] = run.idle_rss()
            out["click"] = run.click_generate()
            out["later"] = statistics.median(run.click_generate() for _ in range(LATER_CLICKS))
            out["libraries"] = run.mapped_libraries()
            out["help"] = run.open_help(HELP_KEYS[variant], help_title)
            failed = False
        finally:
            run.close(failed)

    def floor(name, argv, body):
        files = [(os.path.join(floors, name), name)]
        if name == "quorvane-help-floor":
            files += program_files[1:]
        run = launch(files, [name] + argv)
        failed = True
        try:
            body(run)
            failed = False
        finally:
            run.close(failed)

    def window_floor(run):
        out = figures["floor"]
        out["mapped"], out["painted"] = run.wait_main_window()
        out["rss"] = run.idle_rss()

    def click_floor(run):
        run.wait_main_window()
        run.idle_rss()
        figures["floor"]["click"] = run.click_generate()
        figures["floor"]["later"] = statistics.median(
            run.click_generate() for _ in range(LATER_CLICKS))

    def help_floor(run):
        # A bare window whose Help > Contents opens a bare QTextBrowser on the
        # same file, timed as the program is: from the key that picks Contents.
        run.wait_main_window()
        figures["floor"]["help"] = run.open_help(HELP_KEYS[variant], help_title)

    def floors_run():
        floor("quorvane-window-floor", [], window_floor)
        floor("quorvane-click-floor", [], click_floor)
        floor("quorvane-help-floor", [help_file, *HELP_MENU[variant]], help_floor)

    if index % 2 == 0:
        program()
        floors_run()
    else:
        floors_run()
        program()
    return figures


FIGURES = [
    ("mapped", "start-up, until mapped", "ms"),
    ("painted", "start-up, until painted", "ms"),
    ("rss", "resident memory, idle", "MiB"),
    ("click", "first click, until the numbers", "ms"),
    ("later", "later clicks, until the numbers", "ms"),
    ("help", "Help > Contents, until painted", "ms"),
]


def report(variant, pairs):
    title, env = VARIANTS[variant]
    print(f"\n{title} ({' '.join(f'{k}={v}' for k, v in env.items())}), {len(pairs)} pairs")
    print(f"  {'figure':34} {'ratio':>6} {'(min-max)':>13} {'program':>10} {'floor':>10}")
    for key, label, unit in FIGURES:
        scale = 1000 if unit == "ms" else 1
        ratios = [p["program"][key] / p["floor"][key] for p in pairs]
        program = statistics.median(p["program"][key] for p in pairs) * scale
        floor = statistics.median(p["floor"][key] for p in pairs) * scale
        print(f"  {label:34} {statistics.median(ratios):6.2f} "
              f"{f'({min(ratios):.2f}-{max(ratios):.2f})':>13} "
              f"{program:7.1f} {unit:3}{floor:7.1f} {unit}")
    libraries = sorted({lib for p in pairs for lib in p["program"]["libraries"]})
    print("  mapped once a set is drawn: " +
          ", ".join(f"{name} {'yes' if any(l.startswith(name) for l in libraries) else 'no'}"
                    for name in LIBRARIES))
    if libraries:
        print("    (" + ", ".join(libraries) + ")")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", help="the release build folder, e.g. build/release")
    parser.add_argument("--pairs", type=int, default=30)
    parser.add_argument("--variants", default="en,fr,dark")
    args = parser.parse_args()
    variants = args.variants.split(",")
    for variant in variants:
        if variant not in VARIANTS:
            parser.error(f"unknown variant {variant} (en, fr, dark)")
    for tool in ("Xvfb", "openbox", "dbus-daemon"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing (make bench-desktop installs it)")

    for built in ("app/quorvane", "app/lotto.hlp", "app/fr/lotto.hlp",
                  "bench/desktop/quorvane-window-floor", "bench/desktop/quorvane-click-floor",
                  "bench/desktop/quorvane-help-floor"):
        if not os.path.exists(os.path.join(args.build, built)):
            sys.exit(f"no {built} in {args.build} (make bench-desktop builds it)")

    session = Session()
    # Ended by signal too: the session's processes go with the runner.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    results = {}
    try:
        for variant in variants:
            pairs, failures = [], 0
            for index in range(args.pairs + 2):
                try:
                    figures = run_pair(session, args.build, variant, index)
                # A program that died mid-pair (its /proc gone) fails that pair only.
                except (Failure, OSError, error.XError) as failure:
                    failures += 1
                    print(f"{variant} pair {index}: {failure}", file=sys.stderr)
                    if failures > args.pairs // 2:
                        sys.exit(f"{variant}: too many pairs failed")
                    continue
                # The first two pairs warm the page cache and the font caches.
                if index >= 2:
                    pairs.append(figures)
                print(f"\r{VARIANTS[variant][0]}: pair {index + 1}/{args.pairs + 2}", end="",
                      file=sys.stderr, flush=True)
            print(file=sys.stderr)
            results[variant] = pairs
    finally:
        session.close()
    print("Quorvane against its floors: median of the paired ratios program/floor (min-max),")
    print("and each side's median (ms or MiB).")
    for variant in variants:
        report(variant, results[variant])


if __name__ == "__main__":
    main()
