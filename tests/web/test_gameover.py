#!/usr/bin/python3
"""Game over in the browser: paused at its start, before its first beat, the
worm is sent left, and on that first step the head runs into its own body.
The game-over dialog opens with the game's text, the head drawn on the fatal
cell; while it is open keys and presses do nothing to the game; its OK,
clicked, or taken with Return or Space as the focused button of the
desktop's box takes them, closes it.

    test_gameover.py PATH/TO/worm.html
"""

from worm_page import HEAD, Game, fail, log, run, wait_for, wait_until


def crash(game):
    """Left on the first beat of the level turns the head back onto the body;
    returns the cell it runs into."""
    log("Left on the first beat runs the head into the body")
    game.key("ArrowLeft")
    wait_until(10, "the game-over dialog to open after Left", lambda: game.state()["over"])
    return {"row": 9, "col": 9}


def expect_box(game, fatal):
    state, shot = game.settled_shot("the game over")
    if state["head"] != fatal:
        fail(f"the game ended with the head at {state['head']}, not on the body at {fatal}")
    # The head is drawn on the fatal cell, above the body it ran into.
    game.expect_head_drawn(state, shot, "the game over")
    if shot.cell(fatal["row"], fatal["col"]) != HEAD:
        fail(f"the fatal cell {fatal} shows {shot.cell(fatal['row'], fatal['col'])}, "
             f"not the head ({game.keep(shot, 'fatal')})")
    box = game.element("box")
    text = game.element("box-text")
    ok = game.element("box-ok")
    if not box or not box["open"] or not box["shown"]:
        fail(f"the game is over but the dialog #box is not open and showing: {box}")
    if not text or text["text"] != "Конец игры!  0":
        fail(f"the dialog says {text and text['text']!r}, not 'Конец игры!  0'")
    if not ok or not ok["shown"] or ok["text"] != "OK":
        fail(f"the dialog's OK button does not show: {ok}")
    return state


def ignores_input(game, state):
    # Keys and presses reach nothing behind the dialog: no pause, no beat.
    # (Space and Return answer the dialog's focused OK, as on the desktop.)
    for what, act in (("Pause", lambda: game.key("Pause")),
                      ("an arrow", lambda: game.key("ArrowRight")),
                      ("a letter", lambda: game.key("KeyA")),
                      ("a press on the field", lambda: game.press(300, 300))):
        act()
        game.beats_pass(2)
        now = game.state()
        if now["paused"] != state["paused"] or now["beats"] != state["beats"] or not now["over"]:
            fail(f"{what} behind the open dialog reached the game: {state} then {now}")


def main(browser, page_path):
    answers = [
        ("a click on OK", lambda game: game.click_element("box-ok")),
        ("Return", lambda game: game.key("Enter")),
        ("Space", lambda game: game.key("Space")),
    ]
    for how, answer in answers:
        log(f"a game over, answered with {how}")
        game = Game(browser, page_path, pause_at_start=True)
        fatal = crash(game)
        state = expect_box(game, fatal)
        ignores_input(game, state)
        answer(game)
        if not wait_for(10, lambda: not game.element("box")["open"] and not game.state()["over"]):
            focus = game.evaluate("document.activeElement && "
                                  "document.activeElement.tagName + '#' + document.activeElement.id")
            fail(f"after {how} the dialog is {'open' if game.element('box')['open'] else 'closed'} "
                 f"(the keyboard's focus on {focus}), the game {game.state()}; the page's errors: "
                 f"{game.page.errors()}")
        # The desktop program ends here; a page cannot close itself, and
        # starts a fresh game: the worm sets off from its start again.
        state = game.wait_moves("right", f"the game after {how}")
        if state["head"]["row"] != 9 or state["bonus"] != 0 or game.title() != "Worm":
            fail(f"after {how} no fresh game: {state}, title {game.title()!r}")
        game.expect_no_errors()
        game.page.send("Page.close")


if __name__ == "__main__":
    run(main)
