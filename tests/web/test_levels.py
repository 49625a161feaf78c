#!/usr/bin/python3
"""Level files in the browser. The editor (?edit): clicks put walls on cells
and a second click takes one away; the export button adds the map, one line
a map, to the level file the page offers, which the browser downloads as
worm-levels.txt; Return starts the game. That file, chosen on the file input
or dropped on the page, starts the game again on its first map. Files the
desktop refuses with --levels are refused with the line it prints, shown on
the page, while the game in play goes on.

    test_levels.py PATH/TO/worm.html
"""

import os
import tempfile

from worm_page import WALL, Game, fail, log, run, wait_for, wait_until

EMPTY = "0" * 540


def map_with(*cells):
    cells_set = {r * 30 + c for r, c in cells}
    return "".join("1" if i in cells_set else "0" for i in range(540))


# The walls drawn in the editor, and one more after the first export; the
# cell clicked twice ends with no wall.
WALLS = [(0, 0), (2, 3), (5, 25), (8, 11), (10, 11), (17, 29)]
TWICE = (12, 20)
LATER = (1, 1)


def click_cell(game, row, col):
    """A press and release that the editor maps to the middle of a cell, by
    the client area's size: rows share its height less 60 pixels, columns its
    width less 10, from 9 in."""
    width, height = game.rect[2], game.rect[3]
    game.press(9 + (2 * col + 1) * (width - 10) / 60, 9 + (2 * row + 1) * (height - 60) / 36)


def walls_shown(game, walls, free):
    shot = game.painted_shot("the walls")
    return (all(shot.cell(r, c) == WALL for r, c in walls) and
            all(shot.cell(r, c) != WALL for r, c in free))


def expect_walls(game, walls, free, what):
    if not wait_for(15, lambda: walls_shown(game, walls, free)):
        shot = game.painted_shot(what)
        cells = ", ".join(f"{r},{c} {shot.cell(r, c)}" for r, c in walls + free)
        fail(f"{what}: walls expected on {walls}, none on {free}; the cells show {cells} "
             f"({game.keep(shot, 'walls')})")


def download(game, folder):
    """Clicks the page's download link as a player does; the saved file's path."""
    game.browser.send("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder,
                                                      "eventsEnabled": True})
    game.click_element("download")
    begun = game.browser.wait_event("Browser.downloadWillBegin", timeout=15)
    if begun.get("suggestedFilename") != "worm-levels.txt":
        fail(f"the download is named {begun.get('suggestedFilename')!r}, not worm-levels.txt")
    game.browser.wait_event("Browser.downloadProgress",
                            lambda p: p.get("guid") == begun["guid"] and p["state"] != "inProgress",
                            timeout=15)
    path = os.path.join(folder, "worm-levels.txt")
    if not os.path.isfile(path):
        fail(f"the download did not reach {path}")
    return path


def editor_exports(browser, page_path, folder):
    log("the editor: walls clicked, exported twice, downloaded")
    game = Game(browser, page_path, query="edit")
    state = game.state()
    if not state["editor"] or not game.element("command1")["shown"]:
        fail(f"?edit did not open the editor with its export button: {state}")
    for row, col in WALLS + [TWICE, TWICE]:
        click_cell(game, row, col)
    expect_walls(game, WALLS, [TWICE], "after the clicks")
    game.click_element("command1")
    first = map_with(*WALLS)
    wait_until(10, "the first map in the text box",
               lambda: (game.element("text1") or {}).get("value") == first)
    click_cell(game, *LATER)
    expect_walls(game, WALLS + [LATER], [TWICE], "after the click between the exports")
    game.click_element("command1")
    second = map_with(*WALLS, LATER)
    wait_until(10, "the second map in the text box",
               lambda: (game.element("text1") or {}).get("value") == second)
    path = download(game, folder)
    with open(path, "rb") as saved:
        content = saved.read()
    want = (first + "\n" + second + "\n").encode()
    if content != want:
        fail(f"the downloaded level file holds {len(content)} bytes, not the two maps a line each: "
             f"{content[:80]!r}...")
    log("Return starts the game on the walls drawn")
    game.key("Enter")
    wait_until(10, "the editor to close after Return", lambda: not game.state()["editor"])
    game.wait_moves("right", "after Return")
    game.expect_no_errors()
    game.page.send("Page.close")
    return path, first, second


def opens_the_file(browser, page_path, path):
    # Chosen on the input, and dropped on the canvas and beside it: each
    # starts the game again on the file's first map, whose walls fly in.
    ways = [
        ("chosen on the file input", lambda game: game.page.set_files("#levels", [path])),
        ("dropped on the field", lambda game: game.page.drop(game.rect[0] + 300, game.rect[1] + 100,
                                                            [path])),
        ("dropped beside the canvas", lambda game: game.page.drop(790, 590, [path])),
    ]
    for how, act in ways:
        log(f"the exported file {how} plays its first map")
        game = Game(browser, page_path)
        game.wait_moves("right", "before the file")
        expect_walls(game, [], WALLS + [LATER], "before the file")
        act(game)
        # The second map's wall stays away: the first map is played.
        expect_walls(game, WALLS, [LATER, TWICE], f"the file {how}")
        state = game.state()
        if state["level"] != 0 or state["bonus"] != 0 or state["over"]:
            fail(f"the file {how} did not start a game on its first map: {state}")
        game.wait_moves("right", f"playing the file {how}")
        message = game.element("message")
        if message and message["text"].strip():
            fail(f"the good file {how} was answered with a message: {message['text']!r}")
        game.expect_no_errors()
        game.page.send("Page.close")


def with_byte(text, at, byte):
    return text[:at] + byte + text[at + 1:]


# What the desktop refuses with --levels, and the line it prints.
NO_MAP = ": no map in it; a level file holds one map a line, 540 characters of 0 and 1"
HOSTILE = [
    # name, bytes, what follows "worm-arcade: " and the name, how it is opened
    ("empty.txt", b"", NO_MAP, "chosen"),
    ("comments.txt", b"# nothing yet\n\n", NO_MAP, "dropped"),
    ("short-line.txt", (EMPTY + "\n0101\n").encode(),
     ":2: 4 characters; a map has 540, its 18 rows of 30 on one line", "chosen"),
    ("letter.txt", (EMPTY[1:] + "x\n").encode(), ":1: character 540 is 'x'; a map holds only 0 and 1",
     "dropped"),
    ("tab.txt", ("# mine\n" + with_byte(EMPTY, 40, "\t")).encode(),
     ":2: character 41 is byte 0x09; a map holds only 0 and 1", "chosen"),
    ("nul.txt", with_byte(EMPTY, 99, "\0").encode(),
     ":1: character 100 is byte 0x00; a map holds only 0 and 1", "chosen"),
    ("wall-ahead.txt", (EMPTY + "\n" + map_with((9, 11)) + "\n").encode(),
     ":2: a wall right in front of the worm's head (row 9, column 11, counted from 0): "
     "the game would end on its first step", "chosen"),
    ("wall-on-head.txt", map_with((9, 10)).encode(),
     ":1: a wall where the worm starts (row 9, column 10, counted from 0)", "dropped"),
    ("too-large.txt", b"#" * (1024 * 1024 + 1), ": larger than 1 MiB, too large for a level file",
     "chosen"),
    ("café.txt", (EMPTY + "\n0101\n").encode(),
     ":2: 4 characters; a map has 540, its 18 rows of 30 on one line", "chosen"),
]


def refuses_hostile_files(browser, page_path, folder):
    game = Game(browser, page_path)
    # Off the start row first, so a game started afresh would show: its worm
    # sets off on row 9 again.
    game.wait_moves("right", "before the files")
    game.key("ArrowDown")
    for cell in range(3):
        game.wait_moves("down", f"leaving the start row, cell {cell + 1}")
    game.key("ArrowRight")
    row = game.wait_moves("right", "along a row of its own")["head"]["row"]
    for name, content, problem, how in HOSTILE:
        line = f"worm-arcade: {name}{problem}"
        log(f"{name} ({how}) is refused")
        path = os.path.join(folder, name)
        with open(path, "wb") as out:
            out.write(content)
        before = game.state()
        if how == "chosen":
            game.page.set_files("#levels", [path])
        else:
            game.page.drop(game.rect[0] + 300, game.rect[1] + 100, [path])
        shown = {}

        def says():
            shown["text"] = (game.element("message") or {}).get("text", "").strip()
            return shown["text"] == line

        if not wait_for(15, says):
            fail(f"{name}: the page says {shown['text']!r}, not {line!r}")
        if not game.element("message")["shown"]:
            fail(f"{name}: the message is there but does not show")
        # The game in play goes on where it was: the same level, no bonus
        # lost, its beats counting on, the head on along its row.
        wait_until(10, f"a beat after {name}", lambda: game.state()["beats"] > before["beats"])
        state, shot = game.settled_shot(f"after {name}")
        if state["level"] != before["level"] or state["bonus"] < before["bonus"] or state["over"] or \
                state["head"]["row"] != row:
            fail(f"{name}: the refused file changed the game in play: {before} then {state}")
        game.expect_head_drawn(state, shot, f"after {name}")
    game.expect_no_errors()


def main(browser, page_path):
    with tempfile.TemporaryDirectory(prefix="worm-levels.") as folder:
        path, _, _ = editor_exports(browser, page_path, folder)
        opens_the_file(browser, page_path, path)
        refuses_hostile_files(browser, page_path, folder)


if __name__ == "__main__":
    run(main)
