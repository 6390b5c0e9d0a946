"""Fails on French typography a Quebec reader would stop at, in every French
text the program ships: its translations (ours and the supplement to Qt's),
the help, the manual page, and the French of the desktop entry and the
metadata.

usage: check_french_typography.py SOURCE_DIR

Each fault is printed with its file and line: a doubled "!", three dots for
the ellipsis character, a space before ";", "!" or "?", an ordinary space (or
none) before ":", a breakable space inside "Lotto 649", "Super 7" or
"À propos", the winners log under another name than "historique des
numéros", a "Retour" key, and an ASCII apostrophe. What is shown as it is
written in English (the winners log's lines, file names, code) is left out.
"""
import html
import os
import re
import sys
import xml.etree.ElementTree as ET

NBSP = "\u00a0"
# Ordinary white space, which a line may break at; \s takes U+00A0 in too.
SPACE = "[ \t\n]"
NAMES = re.compile(f"Lotto{SPACE}649|Super{SPACE}7|À{SPACE}&?propos")
RULES = [
    (re.compile(r"!!"), 'a doubled "!"'),
    (re.compile(r"\.\.\."), 'three dots: the ellipsis is "…"'),
    (re.compile(r"\s[;!?]"), 'a space before ";", "!" or "?"'),
    # Punctuation's colon is followed by a space, a tag or the line's end; one
    # inside a word ("18:00", "en_CA:fr_CA") is not punctuation.
    (re.compile(r"(?<!\u00a0):(?=[\s<]|$)"), 'no non-breaking space before ":"'),
    (NAMES, "a breakable space inside a name"),
    (re.compile(r"journal des gagnants", re.IGNORECASE),
     'the winners log is "historique des numéros" (a list of numbers, not of people)'),
    (re.compile(r"\[Retour\]"), 'a "Retour" key: the keyboard has Entrée (Retour arrière erases)'),
    # groff as Debian sets it up prints ' straight: a manual page writes \(cq.
    (re.compile("'"), 'an ASCII apostrophe: French takes "’" (\\(cq in a manual page)'),
]


def faults(text):
    """The rules that a text breaks, once each."""
    return [what for pattern, what in RULES if pattern.search(text)]


def report(path, line, text, found):
    for what in found:
        print(f"{path}:{line}: {what}: {text.strip()[:90]!r}")
    return bool(found)


def check_lines(path, lines):
    """Lines given as (number, text): each is checked on its own, and a name
    is checked across each line's end as well."""
    bad = False
    lines = list(lines)
    for (number, text), (_, following) in zip(lines, lines[1:] + [(0, "")]):
        found = faults(text)
        if not found and NAMES.search(text.rsplit(" ", 1)[-1] + "\n" + following.lstrip().split(" ", 1)[0]):
            found = ["a name broken across lines"]
        bad |= report(path, number, text, found)
    return bad


def ts_lines(path):
    """The translations of a Qt Linguist file, a line each."""
    for message in ET.parse(path).getroot().iter("message"):
        translation = message.find("translation")
        for part in (translation.text or "").split("\n"):
            yield message.findtext("source").split("\n")[0], part


def help_lines(path):
    """The help's shown text: no head, no markup, no code or pre-formatted
    text (the log's English lines), keys in brackets, entities decoded."""
    with open(path, encoding="utf-8") as page:
        text = page.read()
    text = re.sub(r"<head>.*?</head>", lambda m: "\n" * m.group(0).count("\n"), text,
                  flags=re.DOTALL)
    text = re.sub(r"<kbd>(.*?)</kbd>", r"[\1]", text)
    text = re.sub(r"<(pre|code)>.*?</\1>",
                  lambda m: "x" + "\n" * m.group(0).count("\n"), text, flags=re.DOTALL)
    text = re.sub(r"<[^>]*>", "", text)
    return [(n, html.unescape(line)) for n, line in enumerate(text.split("\n"), 1)]


def manual_lines(path):
    """The manual page's text lines, with groff's non-breaking spaces ("\\ ",
    "\\~") read as such and its requests' names dropped. The NAME line is
    plain text for whatis, so it is left as written, as are comments."""
    with open(path, encoding="utf-8") as page:
        lines = page.read().split("\n")
    name_section = False
    for n, line in enumerate(lines, 1):
        if line.startswith(".SH"):
            name_section = line.split()[1:2] == ["NOM"]
            continue
        if name_section or line.startswith((".TH", '.\\"')):
            continue
        line = line.replace("\\ ", NBSP).replace("\\~", NBSP).replace("\\-", "-")
        line = line.replace("\\(cq", "’").replace("\\[cq]", "’")
        # Alternating fonts join their arguments with no space.
        if re.match(r"\.(BR|RB|IR|RI|BI|IB) ", line):
            line = "".join(part.strip('"') for part in line.split(" ")[1:])
        else:
            line = re.sub(r"^\.[A-Z]+ ?", "", line)
        # The program's prefix on standard error is English, as it is written.
        yield n, re.sub(r"\\f[BIRP]", "", line.replace("quorvane:", "quorvane"))


def keyed_lines(path):
    """The French values of a desktop entry's keys."""
    with open(path, encoding="utf-8") as entry:
        for n, line in enumerate(entry.read().split("\n"), 1):
            key, _, value = line.partition("=")
            if key.endswith("[fr]"):
                yield n, value


def metainfo_lines(path):
    """The metadata's French elements (summary, paragraphs), an element each."""
    lang = "{http://www.w3.org/XML/1998/namespace}lang"
    for element in ET.parse(path).getroot().iter():
        if element.get(lang) == "fr":
            yield element.tag, re.sub(f"{SPACE}+", " ", "".join(element.itertext()))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    bad = False
    for name in sorted(os.listdir(os.path.join(root, "translations"))):
        if name.endswith("_fr.ts"):
            path = os.path.join(root, "translations", name)
            bad |= check_lines(path, ts_lines(path))
    for relative, read in (("help/fr/lotto.hlp", help_lines), ("docs/fr/quorvane.1", manual_lines),
                           ("data/quorvane.desktop.in", keyed_lines),
                           ("data/quorvane.metainfo.xml.in", metainfo_lines)):
        path = os.path.join(root, relative)
        bad |= check_lines(path, read(path))
    if bad:
        print("FAIL: the French texts above break its typography")
        return 1
    print("ok: every French text keeps its typography")
    return 0


if __name__ == "__main__":
    sys.exit(main())
