"""The game's page in headless Chromium: opening it, its state, and its
screen read at pixel positions, as the end-to-end tests on an X server read
the window (tests/e2e/lib.sh).

Every check reads the screen as the compositor painted it (a screenshot),
at positions the game's rules give; the page's test hook, wormState(), says
what the game holds, so a wait can wait for the game's own step and a check
can hold the picture against it.

A wait waits for a condition that the wrong state cannot meet: a page not
yet painted shows no black frame on the grey face, so "painted" means both;
"still" means two painted shots with four of the game's beats between them,
the page's own timers running in between and the game counting no beat.
"""

import hashlib
import json
import pathlib
import sys
import time

from cdp import CdpError, Chromium, fail, wait_for, wait_until  # noqa: F401 (for the tests)

# The game's colours and field, as the desktop draws them.
HEAD = "#008080"
BODY = "#00C0C0"
WALL = "#008000"
BLACK = "#000000"
CELL = 20
COLS = 30
ROWS = 18
FRAME_TOP = 12
# A segment's figure starts 14.5 pixels below its cell's top, 14 once snapped.
FIGURE_TOP = 14
# The beat before the first wrap, in milliseconds.
BEAT_MS = 300

# The direction a head's move takes, as (rows, columns) on the wrapping field.
DIRECTIONS = {"right": (0, 1), "left": (0, -1), "down": (1, 0), "up": (-1, 0)}


def log(message):
    print(f"--- {message}", flush=True)


def cell_centre(row, col):
    """The middle of a cell's figure, in canvas pixels."""
    return col * CELL + CELL // 2, row * CELL + FIGURE_TOP + CELL // 2


def moved(before, after):
    """The direction from one head cell to the next, counting the wrap; None
    when it did not move or jumped."""
    rows = (after["row"] - before["row"]) % ROWS
    cols = (after["col"] - before["col"]) % COLS
    for name, (dr, dc) in DIRECTIONS.items():
        if rows == dr % ROWS and cols == dc % COLS:
            return name
    return None


class Shot:
    """A screenshot read in the canvas's CSS pixels (and device pixels)."""

    def __init__(self, image, rect, ratio):
        self.image = image
        self.left, self.top, self.width, self.height = rect
        self.ratio = ratio

    def at(self, x, y):
        """The colour at canvas pixel (x, y): the first device pixel it covers."""
        return self.image.pixel(int((self.left + x) * self.ratio), int((self.top + y) * self.ratio))

    def device(self, x, y):
        """The colour at device pixel (x, y) counted from the canvas's corner."""
        return self.image.pixel(int(self.left * self.ratio) + x, int(self.top * self.ratio) + y)

    def cell(self, row, col):
        return self.at(*cell_centre(row, col))

    def field_sum(self):
        """A fingerprint of the field's pixels: equal sums, nothing moved."""
        digest = hashlib.md5()
        r = self.ratio
        x0, y0 = int(self.left * r), int((self.top + FRAME_TOP) * r)
        for y in range(y0, y0 + int((ROWS * CELL + 4) * r)):
            digest.update(self.image.rows[y][3 * x0:3 * (x0 + int(COLS * CELL * r))])
        return digest.hexdigest()

    def face(self):
        return self.at(400, 5)

    def painted(self, strict=True):
        """The field frame's corners are black and the face shows above the
        field and below it, grey. A page not yet painted shows no frame; one
        painted in part misses a corner or the face. The top left corner is
        left out: the game-over dialog may stand there. Not strict, a corner
        need only be darker than the face, as a frame blurred or drawn off
        the device grid is: the checks of crispness then say what they see."""
        corners = {self.at(599, FRAME_TOP), self.at(0, FRAME_TOP + ROWS * CELL + 3),
                   self.at(599, FRAME_TOP + ROWS * CELL + 3), self.at(0, 200)}
        faces = {self.at(400, 5), self.at(300, 395), self.at(599, 400)}
        face = self.face()
        grey = face[1:3] == face[3:5] == face[5:7] and face != BLACK
        if strict:
            dark = corners == {BLACK}
        else:
            dark = all(max(int(c[i:i + 2], 16) for i in (1, 3, 5)) < 0xC0 for c in corners)
        return dark and len(faces) == 1 and grey

    def head_cell(self):
        """The head's cell from the head colour's box, or None when none is drawn."""
        r = self.ratio
        x0, y0 = int(self.left * r), int((self.top + FRAME_TOP) * r)
        want = bytes.fromhex(HEAD[1:])
        box = None
        for y in range(y0, y0 + int((ROWS * CELL + 4) * r)):
            row = self.image.rows[y]
            start = 3 * x0
            end = 3 * (x0 + int(COLS * CELL * r))
            i = row.find(want, start, end)
            while i >= 0 and (i - start) % 3:
                i = row.find(want, i + 1, end)
            if i < 0:
                continue
            x = (i - start) // 3
            if box is None:
                box = [x, y - y0, x, y - y0]
            box[0] = min(box[0], x)
            box[2] = y - y0
        if box is None:
            return None
        x, y = box[0] / r, box[1] / r + FRAME_TOP
        return {"row": int((y - FIGURE_TOP) // CELL), "col": int(x // CELL)}

    def segments(self):
        """How many cells show a segment (head or body colour) at their middle."""
        return sum(1 for row in range(ROWS) for col in range(COLS)
                   if self.cell(row, col) in (HEAD, BODY))

    def food(self):
        """The cell whose middle shows a colour the game gives nothing but food
        (its red is 100 or more, so never a segment's or a wall's), or None."""
        face = self.face()
        found = [(row, col) for row in range(ROWS) for col in range(COLS)
                 if self.cell(row, col) not in (face, HEAD, BODY, WALL, BLACK) and
                 int(self.cell(row, col)[1:3], 16) >= 100]
        return found[0] if len(found) == 1 else None


class Game:
    """The page opened in a tab of its own."""

    def __init__(self, browser, page_path, query="", ratio=1, width=800, height=600,
                 pause_at_start=False, strict=True):
        self.browser = browser
        self.strict = strict
        self.url = pathlib.Path(page_path).resolve().as_uri() + (f"?{query}" if query else "")
        self.page = browser.open("about:blank")
        self.page.set_ratio(ratio, width, height)
        self.ratio = ratio
        if pause_at_start:
            self._start_paused()
        else:
            self._start()

    def _start(self):
        self.page.navigate(self.url)
        wait_until(30, f"the page {self.url} to paint its first frame", self._first_frame)
        self.rect = self.canvas_rect()
        self.painted_shot("the first frame")

    def _hook(self):
        try:
            return self.evaluate("typeof wormState === 'function'")
        except CdpError:
            return False

    def _first_frame(self):
        return self._hook() and self.evaluate("wormState().painted > 0")

    def _start_paused(self):
        """Pause is pressed the moment the game is there, while its first level
        flies in, so the worm waits at its start (head at row 9, column 10)
        before its first beat; on a machine so busy that the first beat still
        came first, the page is opened again."""
        for attempt in range(3):
            self.page.navigate(self.url)
            wait_until(30, f"the game on the page {self.url}", self._hook)
            self.key("Pause")
            wait_until(30, "the page to paint its first frame", self._first_frame)
            self.rect = self.canvas_rect()
            state = self.state()
            if state["beats"] == 0 and state["paused"]:
                self.expect_still("paused at the start")
                state = self.state()
                if state["head"] != {"row": 9, "col": 10}:
                    fail(f"paused at the start, the head is at {state['head']}, not row 9, column 10")
                return
            log(f"the pause came after the first beat ({state}): opening the page again")
        fail(f"could not pause the game before its first beat in {attempt + 1} attempts")

    def evaluate(self, expression, timeout=30):
        return self.page.evaluate(expression, timeout)

    def state(self):
        """The game's state; its head's cell counted from 0, as the screen's
        cells here (the hook gives the rules' numbers, which count from 1)."""
        state = self.evaluate("wormState()")
        state["head"] = {"row": state["head"]["row"] - 1, "col": state["head"]["col"] - 1}
        return state

    def element(self, ident):
        """An element's box, text and whether it shows, in page CSS pixels."""
        return self.evaluate(f"""(() => {{
            const e = document.getElementById({json.dumps(ident)});
            if (!e) return null;
            const r = e.getBoundingClientRect();
            const style = getComputedStyle(e);
            return {{left: r.left, top: r.top, width: r.width, height: r.height,
                     text: e.textContent, value: e.value, open: e.open,
                     shown: r.width > 0 && r.height > 0 && style.visibility !== 'hidden'}};
        }})()""")

    def canvas_rect(self):
        box = self.element("field")
        if box is None:
            fail("no <canvas id=field> on the page")
        return box["left"], box["top"], box["width"], box["height"]

    def title(self):
        return self.evaluate("document.title")

    # Input.

    def key(self, name):
        self.page.key(name)

    def press(self, x, y, button="left"):
        """A mouse press and release at canvas pixel (x, y)."""
        self.page.click(self.rect[0] + x, self.rect[1] + y, button)

    def touch(self, x, y):
        self.page.touch(self.rect[0] + x, self.rect[1] + y)

    def click_element(self, ident):
        """A real mouse click in the middle of an element; fails when it does not show."""
        box = self.element(ident)
        if not box or not box["shown"]:
            fail(f"#{ident} does not show, so it cannot be clicked: {box}")
        self.page.click(box["left"] + box["width"] / 2, box["top"] + box["height"] / 2)

    # The screen.

    def shot(self):
        return Shot(self.page.screenshot(), self.rect, self.ratio)

    def painted_shot(self, what):
        found = {}

        def painted():
            found["shot"] = self.shot()
            return found["shot"].painted(self.strict)

        if not wait_for(15, painted):
            path = self.keep(found["shot"], "unpainted")
            fail(f"{what}: the page never showed the field's frame and the face where the game "
                 f"puts them ({path})")
        return found["shot"]

    def keep(self, shot, name):
        """Saves a shot beside the test's output for a look after a failure."""
        path = pathlib.Path.cwd() / f"web-{pathlib.Path(sys.argv[0]).stem}-{name}.png"
        shot.image.save_png(str(path))
        return path

    def settled_shot(self, what):
        """A painted shot with the game's state as it was while it was taken:
        no beat came between the two readings round it."""
        found = {}

        def settled():
            before = self.state()
            shot = self.painted_shot(what)
            after = self.state()
            if before["beats"] == after["beats"] and before["painted"] <= after["painted"]:
                found["pair"] = (after, shot)
                return True
            return False

        wait_until(15, f"a shot between two beats ({what})", settled)
        return found["pair"]

    def beats_pass(self, count):
        """count of the game's beats pass on the page's own clock, its timers
        taking turns: how long a running game needs to move is what this is."""
        self.evaluate(f"""(async () => {{
            for (let i = 0; i < {count}; ++i) await new Promise(r => setTimeout(r, {BEAT_MS}));
            return true;
        }})()""", timeout=60)

    def expect_still(self, what):
        """Two painted shots, four beats apart, show the same field, and the
        game counted no beat. A repaint still pending from the last beat can
        spoil one pair, so a few are tried."""
        for attempt in range(4):
            first = self.painted_shot(what)
            before = self.state()
            self.beats_pass(4)
            second = self.painted_shot(what)
            after = self.state()
            if first.field_sum() == second.field_sum() and before["beats"] == after["beats"]:
                return after
        fail(f"{what}: the game kept going: beats {before['beats']} then {after['beats']}, "
             f"head {before['head']} then {after['head']} ({self.keep(second, 'not-still')})")

    def wait_moves(self, direction, what, seconds=15):
        """Waits for the head to move one way, as the game holds it and as the
        screen shows it; returns the state. Moves another way are the beats
        before the request took effect, and are passed over."""
        seen = {"last": self.state()["head"]}

        def went():
            now = self.state()["head"]
            way = moved(seen["last"], now)
            seen["last"] = now
            return way == direction

        if not wait_for(seconds, went):
            fail(f"{what}: the head never moved {direction} within {seconds}s "
                 f"(last at row {seen['last']['row']}, column {seen['last']['col']})")
        state, shot = self.settled_shot(what)
        self.expect_head_drawn(state, shot, what)
        return state

    def expect_head_drawn(self, state, shot, what):
        drawn = shot.head_cell()
        if drawn != state["head"]:
            fail(f"{what}: the game's head is at {state['head']}, the screen shows it at {drawn} "
                 f"({self.keep(shot, 'head')})")

    def expect_no_errors(self):
        errors = self.page.errors()
        if errors:
            fail("the page reported errors: " + " | ".join(errors))


def run(main):
    """Runs a test's main(browser, page_path, *rest) with the browser ended
    however it ends; the page's path comes from CMake."""
    if len(sys.argv) < 2:
        fail(f"usage: {sys.argv[0]} PATH/TO/worm.html [more]")
    page_path = pathlib.Path(sys.argv[1])
    if not page_path.is_file():
        fail(f"no page at {page_path}")
    started = time.monotonic()
    with Chromium() as browser:
        main(browser, page_path, *sys.argv[2:])
    print(f"passed in {time.monotonic() - started:.1f}s")
