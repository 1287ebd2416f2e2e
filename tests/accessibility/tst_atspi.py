#!/usr/bin/python3
"""The real program read over the AT-SPI bus as a screen reader reads it (pyatspi), its keys
sent through the X server (xdotool): the menu bar and its menus, the picture, swatch and tag
buttons, the preview list's rows (names, the current row, a marked row checked), the library
pane's items and the about window's texts; F10, Alt alone, Right and Escape on the menu bar.

Runs inside run-on-bus.sh (a display and an accessibility bus of its own), with a sandboxed
home and a font configuration holding three DejaVu faces.

    tst_atspi.py [--dump] PROGRAM DATA_FOLDER     (DATA_FOLDER holds lang/ and skin/)

With --dump it prints the tree a screen reader reads (role, name, description, states,
actions with their keys) instead of checking it.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77

try:
    import pyatspi
except ImportError:
    print("skipped: python3-pyatspi is not installed")
    sys.exit(SKIPPED)

DEJAVU = "/usr/share/fonts/truetype/dejavu"
FACES = {"DejaVuSans.ttf": "DejaVu Sans", "DejaVuSansMono.ttf": "DejaVu Sans Mono",
         "DejaVuSerif.ttf": "DejaVu Serif"}


class Failure(Exception):
    pass


def wait_for(what, probe, timeout=30.0):
    """Polls the bus until probe gives something true; the program answers in its own time."""
    end = time.monotonic() + timeout
    last = None
    while time.monotonic() < end:
        try:
            value = probe()
            if value:
                return value
        except Exception as error:  # an object gone or not there yet
            last = error
        time.sleep(0.05)
    raise Failure(f"timed out waiting for {what}" + (f" ({last})" if last else ""))


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def find(node, role, name=None, depth=0):
    """The first object below node of role (and name), depth first."""
    if depth > 40:
        return None
    for child in children(node):
        if child is None:
            continue
        if child.getRole() == role and (name is None or child.name == name):
            return child
        found = find(child, role, name, depth + 1)
        if found is not None:
            return found
    return None


def states(node):
    return set(node.getState().getStates())


def actions(node):
    action = node.queryAction()
    return [(action.getName(i), action.getKeyBinding(i)) for i in range(action.nActions)]


def check(failures, what, got, expected):
    if got != expected:
        failures.append(f"{what}: got {got!r}, expected {expected!r}")


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, capture_output=True, timeout=30)


def sandbox(root, data_folder, program):
    """Home, XDG folders, fonts and a program folder of the test's own."""
    env = dict(os.environ)
    for name, variable in (("home", "HOME"), ("data", "XDG_DATA_HOME"),
                           ("config", "XDG_CONFIG_HOME"), ("cache", "XDG_CACHE_HOME"),
                           ("runtime", "XDG_RUNTIME_DIR")):
        os.makedirs(os.path.join(root, name), mode=0o700)
        env[variable] = os.path.join(root, name)
    fonts = os.path.join(root, "data", "fonts")
    os.makedirs(fonts)
    for face in FACES:
        shutil.copy(os.path.join(DEJAVU, face), fonts)
    conf = os.path.join(root, "fonts.conf")
    with open(conf, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n'
                  f"<fontconfig><dir>{fonts}</dir>"
                  f"<cachedir>{os.path.join(root, 'cache', 'fontconfig')}</cachedir></fontconfig>\n")
    env["FONTCONFIG_FILE"] = conf
    # A program folder of its own: its data ("userdata") stay in the sandbox.
    folder = os.path.join(root, "program")
    os.makedirs(folder)
    for sub in ("lang", "skin"):
        shutil.copytree(os.path.join(data_folder, sub), os.path.join(folder, sub))
    shutil.copy(program, folder)
    return os.path.join(folder, os.path.basename(program)), env


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app is not None and app.name == "OrvelFont":
            return app
    return None


def main_frame(app):
    for child in children(app):
        if child is not None and child.name == "OrvelFont" and child.getRole() == pyatspi.ROLE_FRAME:
            return child
    return None


def read_window(app, frame, failures):
    bar = find(frame, pyatspi.ROLE_MENU_BAR)
    if bar is None:
        failures.append("no menu bar")
        return
    titles = children(bar)
    check(failures, "menu bar titles", [t.name for t in titles],
          ["Font", "Edit", "View", "Tools", "Help", "Donation"])
    check(failures, "titles' roles", {t.getRole() for t in titles}, {pyatspi.ROLE_MENU_ITEM})
    check(failures, "Font title's action", actions(titles[0]), [("ShowMenu", "Alt+F")])
    check(failures, "Donation title's action", actions(titles[5]), [("Press", "")])
    edit = children(titles[1])
    check(failures, "Edit title's children", [(m.getRole(), m.name) for m in edit],
          [(pyatspi.ROLE_POPUP_MENU, "Edit")])
    select = children(edit[0])[0]
    check(failures, "Edit > Select", (select.name, actions(select)),
          ("Select", [("Press", "Spacebar")]))

    for name, expected in (("Print", [("Press", "Ctrl+P")]), ("Bold", [("Toggle", "Ctrl+B")]),
                           ("Font Color", [("Press", "F6")]),
                           ("Recent sample texts", [("ShowMenu", "Alt+Down")])):
        button = find(frame, pyatspi.ROLE_PUSH_BUTTON, name)
        # Its own action first; SetFocus follows where the keyboard reaches it.
        check(failures, f"button {name}", actions(button)[:1] if button else None, expected)
    swatch = find(frame, pyatspi.ROLE_PUSH_BUTTON, "Background Color")
    check(failures, "background swatch's colour", swatch.description if swatch else None,
          "#ffffff")
    for name in ("Sample text", "Search the font names"):
        check(failures, f"{name} named by its hint",
              find(frame, pyatspi.ROLE_TEXT, name) is not None, True)
    size = find(frame, pyatspi.ROLE_COMBO_BOX)
    labels = [r.getTarget(0).name for r in (size.getRelationSet() if size else [])
              if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
    check(failures, "size box labelled", labels, ["Size"])
    every = find(frame, pyatspi.ROLE_PUSH_BUTTON, "All")
    check(failures, "tag button All checked",
          every is not None and pyatspi.STATE_CHECKED in states(every), True)

    tree = find(frame, pyatspi.ROLE_TREE, "Library")
    if tree is None:
        failures.append("no library tree")
    else:
        rows = children(tree)
        check(failures, "library rows", [(r.getRole(), r.name) for r in rows],
              [(pyatspi.ROLE_HEADING, "LIBRARY"), (pyatspi.ROLE_TABLE_CELL, "Installed"),
               (pyatspi.ROLE_TABLE_CELL, "My Fonts"), (pyatspi.ROLE_HEADING, "SETS"),
               (pyatspi.ROLE_TABLE_CELL, "Favorites")])
        # Qt tells a tree item to AT-SPI as a cell of its tree; its own name for it stays.
        check(failures, "tree item's role name", rows[1].getLocalizedRoleName(), "tree item")
        check(failures, "Installed's count", rows[1].description, str(len(FACES)))
        check(failures, "Installed selected", pyatspi.STATE_SELECTED in states(rows[1]), True)


def read_list(frame, failures):
    font_list = find(frame, pyatspi.ROLE_LIST, "Fonts")
    if font_list is None:
        failures.append("no font list")
        return None
    rows = [r for r in children(font_list) if r.getRole() == pyatspi.ROLE_LIST_ITEM]
    check(failures, "list rows", [r.name for r in rows], sorted(FACES.values()))
    first = rows[0]
    check(failures, "first row current",
          {pyatspi.STATE_SELECTED, pyatspi.STATE_FOCUSED} <= states(first), True)
    check(failures, "row actions", [name for name, _ in actions(first)], ["Toggle", "SetFocus"])
    # A mark set through the row's action shows as checked.
    serif = rows[2]
    serif.queryAction().doAction(0)
    wait_for("the marked row's checked state", lambda: pyatspi.STATE_CHECKED in states(serif))
    return font_list


def shown_menu(app):
    """The name of the one popup menu of the bar that shows, or None."""
    bar = find(main_frame(app), pyatspi.ROLE_MENU_BAR)
    shown = [t.name for t in children(bar)
             if t.childCount and pyatspi.STATE_SHOWING in states(t.getChildAtIndex(0))]
    return shown[0] if len(shown) == 1 else (None if not shown else shown)


def keys(app, font_list, failures):
    windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^OrvelFont$"],
                             capture_output=True, text=True, timeout=30).stdout.split()
    if not windows:
        failures.append("no window to send keys to")
        return
    xdotool("windowfocus", "--sync", windows[0])
    for sequence, expected in ((["F10"], "Font"), (["Right"], "Edit"), (["Escape"], None),
                               (["alt"], "Font"), (["Escape"], None)):
        xdotool("key", *sequence)
        try:
            wait_for(f"{sequence} to show {expected}", lambda: shown_menu(app) == expected
                     or (expected is None and shown_menu(app) is None), timeout=10)
        except Failure as error:
            failures.append(f"{error}: shown {shown_menu(app)!r}")
    # Space on the current row marks it, and the next row becomes current.
    xdotool("key", "space")
    rows = [r for r in children(font_list) if r.getRole() == pyatspi.ROLE_LIST_ITEM]
    try:
        wait_for("Space to mark the first row", lambda: pyatspi.STATE_CHECKED in states(rows[0]))
        wait_for("the focus on the second row", lambda: pyatspi.STATE_FOCUSED in states(rows[1]))
    except Failure as error:
        failures.append(str(error))


def about(app, failures):
    bar = find(main_frame(app), pyatspi.ROLE_MENU_BAR)
    help_menu = children(bar)[4].getChildAtIndex(0)
    item = [i for i in children(help_menu) if i.name == "About..."]
    if not item:
        failures.append("no About... item")
        return
    item[0].queryAction().doAction(0)
    dialog = wait_for("the about window",
                      lambda: find(app, pyatspi.ROLE_DIALOG, "About OrvelFont"))
    texts = [t.name for t in children(dialog)]
    if len(texts) != 2 or texts[0] != "OrvelFont" or not texts[1].startswith("ver "):
        failures.append(f"about window's texts: {texts!r}")
    xdotool("key", "Escape")
    wait_for("the about window to close",
             lambda: find(app, pyatspi.ROLE_DIALOG, "About OrvelFont") is None
             or pyatspi.STATE_SHOWING not in states(find(app, pyatspi.ROLE_DIALOG,
                                                          "About OrvelFont")))


def dump(node, depth=0, out=sys.stdout):
    names = sorted(pyatspi.stateToString(state) for state in states(node))
    try:
        keys = actions(node)
    except NotImplementedError:
        keys = []
    out.write(f"{'  ' * depth}{node.getRoleName()} {node.name!r} {node.description!r} "
              f"{names} {keys}\n")
    for child in children(node):
        if child is not None:
            dump(child, depth + 1, out)


def main():
    args = sys.argv[1:]
    dumping = args[:1] == ["--dump"]
    if dumping:
        args = args[1:]
    if len(args) != 2:
        print(__doc__)
        return 2
    if shutil.which("xdotool") is None:
        print("skipped: xdotool is not installed")
        return SKIPPED
    if not all(os.path.exists(os.path.join(DEJAVU, face)) for face in FACES):
        print("skipped: fonts-dejavu-core is not installed")
        return SKIPPED
    with tempfile.TemporaryDirectory(prefix="ov-atspi-") as root:
        program, env = sandbox(root, args[1], args[0])
        log = open(os.path.join(root, "program.log"), "w+", encoding="utf-8")
        run = subprocess.Popen([program], env=env, stdout=log, stderr=subprocess.STDOUT)
        failures = []
        try:
            app = wait_for("the program on the bus", application)
            frame = wait_for("its window", lambda: main_frame(app))
            wait_for("the fonts in the list",
                     lambda: (lambda l: l is not None and l.childCount >= len(FACES))(
                         find(frame, pyatspi.ROLE_LIST, "Fonts")))
            if dumping:
                dump(app)
                return 0
            read_window(app, frame, failures)
            font_list = read_list(frame, failures)
            if font_list is not None:
                keys(app, font_list, failures)
            about(app, failures)
        except Failure as error:
            failures.append(str(error))
        finally:
            run.terminate()
            try:
                run.wait(timeout=30)
            except subprocess.TimeoutExpired:
                run.kill()
            log.seek(0)
            said = log.read()
            log.close()
        if failures:
            print("\n".join(failures))
            print("--- the program said:\n" + said)
            return 1
        print("read over AT-SPI: menu bar, buttons, list rows, library, about window; keys")
        return 0


if __name__ == "__main__":
    sys.exit(main())
