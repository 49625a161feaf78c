#!/usr/bin/python3
"""Play in the browser: the worm sets off to the right; arrow keys, mouse
presses (any button) and touches steer it; Space and Pause stop it and a key
or a press starts it again; food is eaten, the worm grows and the title
counts. The screen is read at the positions the game's rules give, and held
against what the game holds. Saves a picture of the page in play (the second
argument names the file).

    test_play.py PATH/TO/worm.html [worm-page.png]
"""

from worm_page import (BODY, CELL, COLS, HEAD, ROWS, Game, fail, log, run,
                       wait_for, wait_until)


def starts_moving_right(game):
    log("the worm sets off to the right, its body in a line behind the head")
    first = game.state()
    if first["level"] != 0 or first["bonus"] != 0 or first["editor"]:
        fail(f"the page did not start a fresh game on the first level: {first}")
    if game.title() != "Worm":
        fail(f"the title at the start is {game.title()!r}, not 'Worm'")
    for step in range(3):
        state = game.wait_moves("right", f"left alone, move {step + 1}")
        if state["head"]["row"] != 9:
            fail(f"the head left its start row for row {state['head']['row']}")
    state, shot = game.settled_shot("the worm heading right")
    row, col = state["head"]["row"], state["head"]["col"]
    # The ten segments of a fresh worm stand in a line behind the head.
    for back, colour in [(0, HEAD), (1, BODY), (5, BODY), (9, BODY)]:
        got = shot.cell(row, (col - back) % COLS)
        if got != colour:
            fail(f"{back} cells behind the head (row {row}, column {col}) is {got}, expected "
                 f"{colour} ({game.keep(shot, 'line')})")


def head_box(game):
    """The head shape's box corner, from which the game measures a press: its
    cell's corner (the box reaches above the drawn square)."""
    head = game.state()["head"]
    return head["col"] * CELL, head["row"] * CELL


def steers(game):
    # Each way in turn, four cells a leg: the worm, ten segments long, goes
    # round a square of sixteen cells and never meets its tail.
    for what, direction, key in [("the Down key", "down", "ArrowDown"),
                                 ("the Left key", "left", "ArrowLeft"),
                                 ("the Up key", "up", "ArrowUp"),
                                 ("the Right key", "right", "ArrowRight")]:
        log(f"{what} turns the head {direction}")
        game.key(key)
        for cell in range(4):
            game.wait_moves(direction, f"{what}, cell {cell + 1}")
    # A press turns toward the pointer, sideways where it is farther
    # sideways than up or down from the head's box corner, and sideways on
    # a tie. Each press comes with the game paused, the head still, and a
    # few pixels from the tie, so a press that lands where it was not aimed
    # turns another way or not at all.
    presses = [
        # what, x and y from the head's box corner, how, the way it turns
        ("a left press up and right", 20, -23, "left", "up"),
        ("a right press down and left", -23, 20, "right", "left"),
        ("a middle press down and left", -20, 23, "middle", "down"),
        ("a touch down and left", -23, 20, "touch", "left"),
        ("a touch up and right", 20, -23, "touch", "up"),
        ("a left press as far right as up", 21, -21, "left", "right"),
    ]
    for what, dx, dy, how, direction in presses:
        log(f"{what} turns the head {direction}")
        x, y = pause_with_room(game, dx, dy, direction)
        if how == "touch":
            game.touch(x, y)
        else:
            game.press(x, y, how)
        for cell in range(4):
            game.wait_moves(direction, f"{what}, cell {cell + 1}")


# The way across each axis, for a head that runs along an edge.
ACROSS = {"left": "ArrowDown", "right": "ArrowDown", "up": "ArrowRight", "down": "ArrowRight"}


def pause_with_room(game, dx, dy, direction):
    """Pauses the game with the head where a press dx, dy from its box corner
    lands on the canvas (near an edge it is let go on round the field);
    returns the press's point. A head that runs along the edge the press
    needs room from is turned off it, and then across the way the press is
    to turn it, so that the press still has a turn to make."""
    def point():
        x, y = head_box(game)
        return x + dx, y + dy

    def inside():
        x, y = point()
        return 0 < x < game.rect[2] and 0 < y < game.rect[3]

    nudged = {"key": None, "since": None}

    def room():
        x, y = point()
        beats = game.state()["beats"]
        if inside():
            nudged["since"] = None
            if nudged["key"] is not None and nudged["key"] != ACROSS[direction]:
                game.key(ACROSS[direction])
                nudged["key"] = ACROSS[direction]
                nudged["across"] = beats
                return False
            # A turn counts once a beat has taken it.
            return "across" not in nudged or beats > nudged["across"] + 1
        if nudged["since"] is None:
            nudged["since"] = beats
        elif beats - nudged["since"] >= 8:
            # Eight beats on, still no room: the head runs along that edge.
            key = ("ArrowRight" if x <= 0 else "ArrowLeft") if not 0 < x < game.rect[2] else \
                ("ArrowDown" if y <= 0 else "ArrowUp")
            if key != nudged["key"]:
                game.key(key)
                nudged["key"] = key
        return False

    for attempt in range(5):
        wait_until(20, f"the head to leave room for a press {dx},{dy} from it", room)
        game.key("Space")
        wait_until(10, "the game to pause", lambda: game.state()["paused"])
        if inside():
            return point()
        # A beat came between: off again, round the field.
        game.key("Space")
        wait_until(10, "the game to run again", lambda: not game.state()["paused"])
    fail(f"the head never held still with room for a press {dx},{dy} from it")


def expect_moving(game, what):
    """The game counts beats again, and the head moves and is drawn where it is."""
    before = game.state()
    wait_until(10, f"the head to move {what}",
               lambda: (lambda now: now["beats"] > before["beats"] and now["head"] != before["head"])(
                   game.state()))
    state, shot = game.settled_shot(what)
    game.expect_head_drawn(state, shot, what)


def pauses(game):
    # What stops the game, and what starts it again. The press lands below
    # the field, on the bare canvas.
    cases = [
        ("Space", "Space", lambda: game.key("Space")),
        ("Pause", "Pause", lambda: game.key("Pause")),
        ("Space", "another key", lambda: game.key("KeyA")),
        ("Pause", "a press", lambda: game.press(300, 395)),
    ]
    for stop, resume, act in cases:
        log(f"{stop} stops the worm and {resume} starts it again")
        game.key(stop)
        wait_until(10, f"the game to count itself paused after {stop}", lambda: game.state()["paused"])
        game.expect_still(f"after {stop}")
        act()
        wait_until(10, f"the game to count itself running after {resume}",
                   lambda: not game.state()["paused"])
        expect_moving(game, f"after {resume}")


def eats(game, picture):
    # Heading right, the head turns down (or up) until it reaches the food's
    # row, then right along it; the field wraps, so it never has to turn back.
    # The worm may have eaten on its own while it was steered: each round
    # goes for one more than the game counts.
    for _ in range(2):
        state, shot = game.settled_shot("the food to go for")
        bonus = state["bonus"] + 1
        food = shot.food()
        if food is None:
            fail(f"no food cell on the field ({game.keep(shot, 'no-food')})")
        length = shot.segments()
        log(f"the head at {state['head']} goes for the food at row {food[0]}, column {food[1]}")
        turned = {"way": None}

        def steer():
            now = game.state()
            if now["bonus"] >= bonus or now["over"]:
                return True
            want = "ArrowRight"
            if now["head"]["row"] != food[0]:
                want = "ArrowDown" if (food[0] - now["head"]["row"]) % ROWS <= ROWS // 2 else "ArrowUp"
            if want != turned["way"]:
                game.key(want)
                turned["way"] = want
            return False

        wait_until(60, f"the head to reach the food at {food}", steer)
        state = game.state()
        if state["over"] or state["bonus"] != bonus:
            fail(f"the worm did not eat its way to bonus {bonus}: {state}")
        title = f"Worm. Bonus={bonus}"
        wait_until(10, f"the title {title!r} (it is {game.title()!r})", lambda: game.title() == title)
        # The worm grows by one segment, seen once the next food is down.
        grown = {}

        def longer():
            grown["state"], now = game.settled_shot("the worm grown")
            grown["shot"] = now
            return now.segments() == length + 1 and now.food() is not None

        if not wait_for(10, longer):
            fail(f"the worm did not grow from {length} segments to {length + 1}: "
                 f"{grown['shot'].segments()} at {grown['state']} ({game.keep(grown['shot'], 'grown')})")
    if picture:
        grown["shot"].image.save_png(picture)
        log(f"a picture of the page in play: {picture}")


def main(browser, page_path, picture=None):
    game = Game(browser, page_path)
    starts_moving_right(game)
    steers(game)
    pauses(game)
    eats(game, picture)
    game.expect_no_errors()


if __name__ == "__main__":
    run(main)
