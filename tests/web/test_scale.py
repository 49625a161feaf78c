#!/usr/bin/python3
"""The page is crisp at one and at two device pixels to a CSS pixel: every
outline is one CSS pixel, so that many device pixels, solid black, on the
edge its figure has on the desktop, with the face or the fill right beside
it and no blend on either side; and the field frame's straight edges, read
along their whole length, hold black and the face colour and nothing in
between. The page is opened with the editor (?edit), which holds the worm at
its start: head at row 9, column 10, tail at column 1.

    test_scale.py PATH/TO/worm.html
"""

from worm_page import BLACK, BODY, HEAD, Game, fail, log, run, wait_for

# Outlines crossed at one point, in CSS pixels: the outline's own pixel on
# the axis that crosses it, the point on the other axis, which way is
# outside, and the colours outside and inside ("face" is the form's grey;
# None, beyond the canvas, is the page's and not looked at).
EDGES = [
    # what, axis, outline, along, outward, outside, inside
    ("frame left", "x", 0, 200, -1, None, "face"),
    ("frame right", "x", 599, 200, +1, None, "face"),
    ("frame top", "y", 12, 300, -1, "face", "face"),
    ("frame bottom", "y", 375, 300, +1, "face", "face"),
    ("tail left", "x", 20, 204, -1, "face", BODY),
    ("head right", "x", 219, 204, +1, "face", HEAD),
    ("head top", "y", 194, 210, -1, "face", HEAD),
    ("head bottom", "y", 213, 210, +1, "face", HEAD),
]


def crossing(shot, axis, outline, along, outward, ratio, outside):
    """The device pixels across an outline, from the outside in: the one
    beyond it (where looked at), its own, and the first inside."""
    first = outline * ratio
    beyond = first - 1 if outward < 0 else first + ratio
    inner = first + ratio if outward < 0 else first - 1
    points = ([beyond] if outside else []) + [first + i for i in range(ratio)] + [inner]
    at = along * ratio
    if axis == "x":
        return [(x, at, shot.device(x, at)) for x in points]
    return [(at, y, shot.device(at, y)) for y in points]


def clear_of_samples(shot):
    """Food is drawn anywhere; the samples want it elsewhere: not round the
    worm's row, nor against the frame's left edge (column 0)."""
    food = shot.food()
    return food is not None and not (8 <= food[0] <= 10) and food[1] != 0


def held(state):
    return state["editor"] and state["head"] == {"row": 9, "col": 10}


def check(browser, page_path, ratio):
    for attempt in range(5):
        game = Game(browser, page_path, query="edit", ratio=ratio, strict=False)
        # The first frame may come before the worm's: the editor holds it
        # on its start once drawn.
        if not wait_for(30, lambda: held(game.state())):
            fail(f"?edit did not hold the worm at its start with the editor open: {game.state()}")
        shot = game.painted_shot(f"at ratio {ratio}")
        if clear_of_samples(shot):
            break
        game.page.send("Page.close")
    else:
        fail("the food lay where the samples look in five pages in a row")
    if shot.image.width < int((game.rect[0] + 600) * ratio):
        fail(f"the screenshot is {shot.image.width} device pixels wide: no ratio {ratio}")
    face = shot.face()
    problems = []
    named = {"face": face, None: None, BODY: BODY, HEAD: HEAD}
    for what, axis, outline, along, outward, outside, inside in EDGES:
        got = crossing(shot, axis, outline, along, outward, ratio, outside)
        want = ([named[outside]] if outside else []) + [BLACK] * ratio + [named[inside]]
        if [c for _, _, c in got] != want:
            problems.append(f"{what}: " + ", ".join(f"({x},{y}) {c}" for x, y, c in got) +
                            f"; expected {', '.join(want)}")
    # Along the frame's edges every device pixel is black or the face: a
    # blend shows a line drawn off the device grid.
    width, bottom = 600 * ratio, 376 * ratio
    lines = {
        "top": [(x, y) for x in range(width) for y in range(11 * ratio, 14 * ratio)],
        "bottom": [(x, y) for x in range(width) for y in range(374 * ratio, 377 * ratio)],
        "left": [(x, y) for y in range(12 * ratio, bottom) for x in range(0, 2 * ratio)],
        "right": [(x, y) for y in range(12 * ratio, bottom) for x in range(598 * ratio, width)],
    }
    for name, points in lines.items():
        colours = {shot.device(x, y) for x, y in points}
        if not colours <= {BLACK, face}:
            problems.append(f"the frame's {name} edge has {sorted(colours - {BLACK, face})} "
                            f"beside black and the face {face}")
    if problems:
        fail(f"at ratio {ratio}: " + "; ".join(problems) + f" ({game.keep(shot, f'ratio-{ratio}')})")
    game.expect_no_errors()
    game.page.send("Page.close")


def main(browser, page_path):
    for ratio in (1, 2):
        log(f"at {ratio} device pixels to a CSS pixel")
        check(browser, page_path, ratio)


if __name__ == "__main__":
    run(main)
