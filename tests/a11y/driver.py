"""Drives the running program with keys and checks what it tells the
accessibility bus, or what Orca says about it.

usage: driver.py bus|speech|french RUN_FOLDER NAME STREET TOWN COUNTRY POSTAL_CODE EMAIL

bus     the number boxes before and after each game's Generate command, the
        notification that each command sends, the About window;
speech  what Orca says (its log's SPEECH OUTPUT lines) on Generate Lotto 649
        and on opening About.
french  under fr_CA: the window, a Generate command and its log line, Qt's
        own Open dialog (its buttons, our filter, a folder's type), À propos and the help
        reached by their French access keys, and the farewell box, all in French.

RUN_FOLDER holds the program's folder "app", with the winners log whose
numbers are expected, and Orca's debug log "orca-debug.log". The driver
listens before the program starts: it makes RUN_FOLDER/listening once it
does, and then waits for the program. The texts of the About window are the
build's contact texts that follow. Both scenarios end through the Quit button
and the farewell box. Prints each check; exits 1 at the first that fails.
"""
import collections
import os
import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

APP_NAME = "quorvane"
Game = collections.namedtuple("Game", "name header count button")
GAMES = [
    Game("Lotto 649", "LOTTO 649 WINNERS:", 6, "Generate Lotto 649 Numbers"),
    Game("Super 7", "SUPER 7 WINNERS:", 7, "Generate Super 7 Numbers"),
]
LUCKY = {
    "Those numbers look lucky.",
    "You a good chance with those numbers!!",
    "I have a good feeling about this.",
    "Start writing your resignation!",
    "I'll order the champagne!",
    "Jackpot!!",
    "Start planning that vacation!!",
}
FRENCH_LUCKY = {
    "Ces numéros ont l’air chanceux.",
    "Vous avez de bonnes chances avec ces numéros!",
    "J’ai un bon pressentiment.",
    "Commencez à rédiger votre lettre de démission!",
    "Je sors le champagne!",
    "Le gros lot!",
    "Commencez à planifier vos vacances!",
}
WAIT = 15.0  # seconds for anything to happen


class Failure(Exception):
    pass


def say(*parts):
    print(*parts, flush=True)


def check(condition, what):
    if not condition:
        raise Failure(what)
    say("ok:", what)


def pump(until, what, timeout=WAIT):
    """Runs the event loop until until() gives something true, and gives that."""
    context = GLib.MainContext.default()
    end = time.monotonic() + timeout
    while True:
        while context.pending():
            context.iteration(False)
        result = until()
        if result or time.monotonic() > end:
            break
        time.sleep(0.02)
    if not result and what:
        raise Failure(f"timed out waiting for {what}")
    return result


def settle(seconds=0.5):
    """Lets late events arrive."""
    pump(lambda: False, None, seconds)


def xdotool(*command):
    # Into the focused window, as from the keyboard.
    subprocess.run(["xdotool", *command], check=True)


def key(name):
    xdotool("key", name)


def alt(letter):
    """Alt and a letter, a key at a time. With a screen reader Qt holds each key
    until the reader has seen it, and an Alt that comes late after a menu's
    letter reads as Alt alone, which closes the menu again."""
    for command in (["keydown", "alt"], ["key", letter], ["keyup", "alt"]):
        xdotool(*command)
        time.sleep(0.3)


def contact_texts():
    """The About window's contact lines, from the command line."""
    *address, mail = sys.argv[3:9]
    return address + ["Email:  " + mail]


class Bus:
    """The program's accessible objects, and the events that they send."""

    KINDS = ("object:state-changed:showing", "object:state-changed:focused")

    def __init__(self):
        # Before the program starts, so that it knows of the listener from its start.
        self.events = []
        self._listener = Atspi.EventListener.new(self._record)
        for kind in self.KINDS:
            self._listener.register(kind)
        self.app = None

    def wait_for_app(self):
        self.app = pump(self._find_app, "the program on the accessibility bus")

    def _record(self, event):
        try:
            role, name = event.source.get_role_name(), event.source.get_name()
        except GLib.Error:
            role, name = "?", "?"
        self.events.append((event.type, event.detail1, role, name, event.source))

    @staticmethod
    def _find_app():
        desktop = Atspi.get_desktop(0)
        apps = (desktop.get_child_at_index(i) for i in range(desktop.get_child_count()))
        return next((app for app in apps if app is not None and app.get_name() == APP_NAME), None)

    def walk(self, root=None):
        stack = [root or self.app]
        while stack:
            obj = stack.pop()
            yield obj
            children = (obj.get_child_at_index(i) for i in range(obj.get_child_count()))
            stack.extend(reversed([child for child in children if child is not None]))

    def find(self, match, root=None):
        return next((obj for obj in self.walk(root) if match(obj)), None)

    def focused(self, button):
        obj = self.find(lambda o: o.get_role_name() == "push button" and o.get_name() == button)
        return obj is not None and obj.get_state_set().contains(Atspi.StateType.FOCUSED)

    def boxes(self, game):
        """The game's number boxes, found by what their descriptions say."""
        wanted = [f"{game.name}, number {i + 1}" for i in range(game.count)]
        found = {obj.get_description(): obj for obj in self.walk()
                 if obj.get_description() in wanted}
        check(len(found) == game.count, f"{game.count} boxes described {wanted[0]!r} and on")
        return [found[description] for description in wanted]

    def since(self, mark, kind):
        return [event for event in self.events[mark:] if event[0] == kind]


def logged_sets(folder, game):
    try:
        with open(os.path.join(folder, "print.txt"), encoding="latin-1") as log:
            lines = [line for line in log.read().splitlines() if game.header in line]
    except FileNotFoundError:
        return []
    return [[n.strip() for n in line.split(game.header, 1)[1].split(",")] for line in lines]


def generate(bus, folder, game):
    """Space on the game's Generate button. Gives the event mark from before
    the key, the set the winners log got and the announcement it implies."""
    pump(lambda: bus.focused(game.button), f"the focus on {game.button!r}")
    before = len(logged_sets(folder, game))
    mark = len(bus.events)
    key("space")
    numbers = pump(lambda: (sets := logged_sets(folder, game)) and len(sets) > before and sets[-1],
                   f"a new {game.name} line in the winners log")
    # The bus answers once the command has run to its end.
    banner = bus.find(lambda o: o.get_role_name() == "label" and o.get_name() in LUCKY)
    check(banner is not None, "the banner shows a lucky message")
    return mark, numbers, f"{game.name}: {', '.join(numbers)}. {banner.get_name()}"


def active(obj):
    return obj.get_state_set().contains(Atspi.StateType.ACTIVE)


def open_about(bus):
    """Alt+A; gives the About window once it is active, and the texts of its labels."""
    alt("a")
    window = pump(lambda: bus.find(lambda o: o.get_name() == "About Quorvane" and active(o)),
                  "the About window, active")
    return window, [o.get_name() for o in bus.walk(window) if o.get_role_name() == "label"]


def quit_program(bus):
    for _ in range(4):
        if bus.focused("Quit"):
            break
        key("Tab")
        settle(0.3)
    check(bus.focused("Quit"), "Tab reaches the Quit button")
    key("space")
    pump(lambda: bus.find(lambda o: o.get_role_name() == "alert"), "the farewell box")
    key("Return")


def run_bus(bus, folder):
    for game in GAMES:
        names = [box.get_name() for box in bus.boxes(game)]
        check(names == [""] * game.count, f"the empty {game.name} boxes read as empty: {names}")

    for index, game in enumerate(GAMES):
        if index:
            key("Tab")
        mark, numbers, expected = generate(bus, folder, game)
        check(numbers == sorted(numbers, key=int) and len(numbers) == game.count,
              f"the log has {game.count} numbers in order: {numbers}")
        pump(lambda: bus.since(mark, "object:state-changed:showing"), "a showing event")
        settle()
        notes = [event for event in bus.since(mark, "object:state-changed:showing")
                 if event[1] == 1 and event[2] == "notification"]
        check([note[3] for note in notes] == [expected], f"one notification {expected!r}")
        states = notes[0][4].get_state_set()
        check(not states.contains(Atspi.StateType.SHOWING) and
              not states.contains(Atspi.StateType.FOCUSABLE),
              "the notification is neither shown nor focusable")
        check(not bus.since(mark, "object:state-changed:focused") and bus.focused(game.button),
              f"the focus stays on {game.button!r}")
        names = [box.get_name() for box in bus.boxes(game)]
        check(names == numbers, f"the {game.name} boxes read {names}")

    window, labels = open_about(bus)
    check(window.get_role_name() == "dialog", f"the About window is a {window.get_role_name()}")
    description = window.get_description()
    for text in contact_texts():
        check(text in labels, f"a label shows {text!r}")
    check(len(labels) == 7 and description == "\n".join(labels),
          f"its description is the texts of its {len(labels)} labels in their order")
    key("space")  # Ok
    pump(lambda: bus.focused(GAMES[-1].button), "the focus back in the main window")
    quit_program(bus)


def speech(log_path):
    """What Orca said, an utterance each. An utterance of several lines goes on
    in indented lines; Orca may follow it with the voice's settings."""
    try:
        with open(log_path, encoding="utf-8", errors="replace") as log:
            text = log.read()
    except FileNotFoundError:
        return []
    found = re.finditer(r"SPEECH OUTPUT: '(.*?)' ?(?:\{[^{}\n]*\})?[^\n']*\n(?! {18})", text,
                        re.DOTALL)
    return [re.sub(r"\n {18}", "\n", utterance.group(1)) for utterance in found]


def run_speech(bus, folder, log_path):
    def said(mark, match, what):
        return pump(lambda: [s for s in speech(log_path)[mark:] if match(s)], what)[0]

    lotto = GAMES[0]
    said(0, lambda s: s.startswith(lotto.button), f"Orca on {lotto.button!r}")

    mark = len(speech(log_path))
    _, _, expected = generate(bus, folder, lotto)
    said(mark, lambda s: s == f"notification {expected}", f"Orca saying {expected!r}")
    settle(1.0)
    times = sum(expected in s for s in speech(log_path)[mark:])
    check(times == 1, f"Orca said 'notification {expected}' once (said it {times} times)")

    mark = len(speech(log_path))
    _, labels = open_about(bus)
    opening = said(mark, lambda s: s.startswith("About Quorvane dialog"),
                   "Orca saying 'About Quorvane dialog'")
    for text in dict.fromkeys(labels + contact_texts()):
        check(text in opening, f"on opening About Orca read {text[:40]!r}")
    said(mark, lambda s: s.startswith("Ok push button"), "Orca on Ok")
    key("space")
    said(mark, lambda s: s.startswith(lotto.button), "Orca back in the main window")
    quit_program(bus)


def run_french(bus, folder):
    def button(name):
        return bus.find(lambda o: o.get_role_name() == "push button" and o.get_name() == name)

    for name in ("Générer les numéros Lotto\u00a0649", "Générer les numéros Super\u00a07",
                 "Imprimer ces numéros chanceux", "Quitter"):
        check(button(name) is not None, f"a button {name!r}")
    lotto = GAMES[0]
    pump(lambda: bus.focused("Générer les numéros Lotto\u00a0649"), "the focus on Générer Lotto 649")
    key("space")
    numbers = pump(lambda: logged_sets(folder, lotto), "a Lotto 649 line in the winners log")
    check(len(numbers[-1]) == lotto.count, f"the log's line keeps its English header: {numbers}")
    banner = pump(lambda: bus.find(lambda o: o.get_role_name() == "label" and
                                   o.get_name() in FRENCH_LUCKY), "a French lucky message")
    check(banner is not None, f"the banner reads {banner.get_name()!r}")

    for _ in range(2):
        key("Tab")
        settle(0.3)
    check(bus.focused("Imprimer ces numéros chanceux"), "Tab reaches the Print button")
    key("space")
    dialog = pump(lambda: bus.find(lambda o: o.get_role_name() in ("dialog", "file chooser") and
                                   active(o)), "the Open dialog, active")
    names = {o.get_name() for o in bus.walk(dialog)}
    for name in ("Ouvrir", "Annuler"):
        check(name in names, f"Qt's Open dialog has a button {name!r}")
    check(any("Fichiers texte (*.txt)" in n for n in names), "the filter reads Fichiers texte (*.txt)")
    # The help's folder "fr" beside the program, typed in French by our mending of Qt's French.
    names = pump(lambda: (found := {o.get_name() for o in bus.walk(dialog)}) and
                 "Dossier" in found and found, "the folder fr typed Dossier")
    check("Folder" not in names, "no English type in the Open dialog")
    key("Escape")
    pump(lambda: bus.focused("Imprimer ces numéros chanceux"), "the focus back on Print")

    # Alt+P for À propos, as Alt+A is Aide's; and Aide > Sommaire shows the French help.
    alt("p")
    pump(lambda: bus.find(lambda o: o.get_name() == "À\u00a0propos de Quorvane" and active(o)),
         "Alt+P: the À propos window, active")
    key("Return")
    pump(lambda: bus.focused("Imprimer ces numéros chanceux"), "the focus back on Print")
    alt("a")
    pump(lambda: bus.find(lambda o: o.get_name() == "Sommaire" and o.get_role_name() == "menu item"),
         "Alt+A: the Aide menu with Sommaire")
    key("s")
    pump(lambda: bus.find(lambda o: o.get_name() == "Aide de Quorvane" and active(o)),
         "the French help, active")
    key("Escape")
    pump(lambda: bus.focused("Imprimer ces numéros chanceux"), "the focus back on Print")

    alt("f")
    pump(lambda: bus.find(lambda o: o.get_name() == "Quitter" and o.get_role_name() == "menu item"),
         "the Fichier menu with Quitter")
    key("q")
    box = pump(lambda: bus.find(lambda o: o.get_role_name() == "alert"), "the farewell box")
    check(box.get_name() == "Si vous gagnez le gros lot…",
          f"the farewell box's title is French: {box.get_name()!r}")
    key("Return")


def main():
    if len(sys.argv) != 9:
        sys.exit(__doc__)
    scenario, run = sys.argv[1], sys.argv[2]
    folder, log_path = os.path.join(run, "app"), os.path.join(run, "orca-debug.log")
    bus = Bus()
    open(os.path.join(run, "listening"), "w").close()
    try:
        bus.wait_for_app()
        if scenario == "bus":
            run_bus(bus, folder)
        elif scenario == "french":
            run_french(bus, folder)
        else:
            run_speech(bus, folder, log_path)
    except Failure as failure:
        say("FAIL:", failure)
        return 1
    finally:
        if scenario == "speech":
            say("Orca said:")
            for utterance in speech(log_path):
                say("  ", utterance.replace("\n", "\n     "))
    return 0


if __name__ == "__main__":
    sys.exit(main())
