"""What a screen reader gets from the running window, asked through AT-SPI as Orca
asks it: the focus at start, text at every offset without a wait, the duty read
whole, the duty announced after typing, the names of each page's controls, and
the selected page.

Run by atspi_test.sh, which starts the X server, the buses and the program.
Prints one "ok: ..." line per check; exits 1 at the first failure.
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def ok(message):
    print("ok: " + message, flush=True)


def wait_for(what, condition, seconds=10.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.1)
    fail(what)


def find_app():
    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name in ("stavron", "Stavron", "Ставрон"):
                return app
        return None

    return wait_for("the program did not appear on the accessibility bus", look, 20)


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def states(node):
    return node.getState()


def focused(app):
    for node in descendants(app):
        if states(node).contains(pyatspi.STATE_FOCUSED) and node.getRole() != pyatspi.ROLE_FRAME:
            return node
    return None


def by_name(app, name, role=None):
    for node in descendants(app):
        if node.name == name and (role is None or node.getRole() == role):
            return node
    return None


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "60", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)


def pump(seconds):
    """Lets the event listeners run for a while."""
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()


BOUNDARIES = {
    "char": pyatspi.TEXT_BOUNDARY_CHAR,
    "word start": pyatspi.TEXT_BOUNDARY_WORD_START,
    "word end": pyatspi.TEXT_BOUNDARY_WORD_END,
    "sentence start": pyatspi.TEXT_BOUNDARY_SENTENCE_START,
    "line start": pyatspi.TEXT_BOUNDARY_LINE_START,
    "line end": pyatspi.TEXT_BOUNDARY_LINE_END,
}


def ask_every_offset(node, label):
    """Every boundary before, at and after 0, the middle, the end and past the end,
    and the attribute run at each: each answer comes at once."""
    text = node.queryText()
    length = text.characterCount
    slowest = 0.0
    for offset in sorted({0, length // 2, length, length + 1}):
        for boundary in BOUNDARIES.values():
            for ask in (text.getTextAtOffset, text.getTextBeforeOffset, text.getTextAfterOffset):
                started = time.monotonic()
                ask(offset, boundary)
                slowest = max(slowest, time.monotonic() - started)
        started = time.monotonic()
        _, start, end = text.getAttributeRun(offset, False)
        slowest = max(slowest, time.monotonic() - started)
        if offset <= length and (start, end) != (0, length):
            fail(f"{label}: the attribute run at {offset} is {start}..{end}, not 0..{length}")
    if slowest > 2.0:
        fail(f"{label}: a text query took {slowest:.1f} s")
    return slowest


def main():
    app = find_app()
    ok("the program is on the accessibility bus")

    start_focus = wait_for("nothing has the focus at start", lambda: focused(app))
    if start_focus.name != "Цена иска" or start_focus.getRole() != pyatspi.ROLE_TEXT:
        fail(f"the focus starts on {start_focus.name!r} ({start_focus.getRoleName()}), not the claim")
    ok("the focus starts in the claim")
    claim = start_focus

    description_events = []
    text_events = []

    def on_description(event):
        description_events.append((event.source, event.any_data))

    def on_text(event):
        try:
            showing = event.source.getState().contains(pyatspi.STATE_SHOWING)
        except Exception:  # the object may be gone already
            showing = False
        text_events.append((event.type, showing))

    pyatspi.Registry.registerEventListener(on_description, "object:property-change:accessible-description")
    pyatspi.Registry.registerEventListener(on_text, "object:text-changed")
    type_text("1500000")
    pump(2.5)
    pyatspi.Registry.deregisterEventListener(on_text, "object:text-changed")
    pyatspi.Registry.deregisterEventListener(on_description, "object:property-change:accessible-description")

    if claim.queryText().getText(0, -1) != "1500000":
        fail(f"the claim reads {claim.queryText().getText(0, -1)!r} after typing 1500000")
    hidden = [kind for kind, showing in text_events if not showing]
    if hidden:
        fail(f"{len(hidden)} text events came from controls not shown")
    if len(text_events) > 40:
        fail(f"typing seven digits sent {len(text_events)} text events")
    ok(f"typing 1500000 sent {len(text_events)} text events, all from controls shown")

    # The event's data is the text a reader speaks (Orca says exactly that), so it
    # must be the new description itself, not the object.
    announced = [data for source, data in description_events if source == claim]
    if len(announced) != 1:
        fail(f"the claim's description changed {len(announced)} times after typing, not once: {announced!r}")
    if announced[0] != "Госпошлина: 30000" or claim.description != announced[0]:
        fail(f"the announcement carries {announced[0]!r}; the claim's description reads {claim.description!r}")
    ok(f"announced once, on the focused claim, with its text: {announced[0]!r}")

    duty = by_name(app, "Госпошлина", pyatspi.ROLE_TEXT)
    if duty is None:
        fail("no duty field")
    duty_text = duty.queryText()
    if duty_text.getText(0, -1) != "30000" or duty_text.characterCount != 5:
        fail(f"the duty reads {duty_text.getText(0, -1)!r}")
    _, start, end = duty_text.getAttributeRun(0, False)
    if (start, end) != (0, 5):
        fail(f"the duty's attribute run is {start}..{end}")
    ok("the duty reads '30000' with one attribute run over all of it")

    # The word at the caret after typing: Qt's own interface loops for ever there.
    keys("ctrl+Right", "ctrl+Left", "End", "Home", "ctrl+Right")
    word, start, end = claim.queryText().getTextAtOffset(7, pyatspi.TEXT_BOUNDARY_WORD_START)
    if (word, start, end) != ("1500000", 0, 7):
        fail(f"the word at the end of the claim is {word!r} {start}..{end}")
    ok("the word at the caret after typing is the claim")

    slowest = 0.0
    count = 0
    for node in descendants(app):
        try:
            node.queryText()
        except NotImplementedError:
            continue
        slowest = max(slowest, ask_every_offset(node, node.name or node.getRoleName()))
        count += 1
    ok(f"{count} texts answered every boundary at 0, middle, end and end+1; slowest {slowest * 1000:.0f} ms")

    tabs = next((n for n in descendants(app) if n.getRole() == pyatspi.ROLE_PAGE_TAB_LIST), None)
    if tabs is None:
        fail("no page tab list")
    pages = [tabs[i] for i in range(tabs.childCount)]
    for index, tab in enumerate(pages):
        tab.queryAction().doAction(0)
        wait_for(f"page {tab.name!r} was not shown",
                 lambda: tab.getState().contains(pyatspi.STATE_SELECTED))
        selected = [t.name for t in pages if t.getState().contains(pyatspi.STATE_SELECTED)]
        if selected != [tab.name]:
            fail(f"with {tab.name!r} shown the selected tabs are {selected!r}")
        # The controls of the pages not shown are not showing either.
        names = []
        for node in descendants(app):
            s = node.getState()
            if not (s.contains(pyatspi.STATE_FOCUSABLE) and s.contains(pyatspi.STATE_SHOWING)):
                continue
            if node.getRole() in (pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_PAGE_TAB_LIST, pyatspi.ROLE_MENU_ITEM,
                                  pyatspi.ROLE_MENU, pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_FRAME):
                continue
            if not node.name:
                parent = node.parent
                fail(f"page {tab.name!r}: a focusable {node.getRoleName()} has no name "
                     f"(in {parent.getRoleName()} {parent.name!r}, {node.childCount} children)")
            names.append(node.name)
        doubles = sorted({n for n in names if names.count(n) > 1})
        if doubles:
            fail(f"page {tab.name!r}: names said twice: {doubles!r}")
        ok(f"page {tab.name!r} is reported selected; its {len(names)} focusable controls have names of their own")


if __name__ == "__main__":
    main()
