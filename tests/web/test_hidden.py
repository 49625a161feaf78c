#!/usr/bin/python3
"""A page out of sight (another tab in front, the browser minimised) pauses the
game as a minimised window does: no beat while it is hidden, and once it shows
again the worm stays still until a key or a press, which starts it again.

    test_hidden.py PATH/TO/worm.html
"""

from worm_page import Game, fail, log, run, wait_until


def main(browser, page_path):
    game = Game(browser, page_path)
    game.wait_moves("right", "left alone")
    # What starts the game again once it shows; the press lands below the
    # field, on the bare canvas.
    resumes = [
        ("an arrow key", lambda: game.key("ArrowDown")),
        ("Space", lambda: game.key("Space")),
        ("a press", lambda: game.press(300, 395)),
        ("another key", lambda: game.key("KeyA")),
    ]
    for what, act in resumes:
        log(f"hidden, shown again, then {what}")
        game.page.hide()
        wait_until(10, "the game to count the page hidden and pause",
                   lambda: (lambda s: s["hidden"] and s["paused"])(game.state()))
        hidden = game.state()
        # Out of sight there is no screen to read: the game's beats say it.
        game.beats_pass(4)
        now = game.state()
        if now["beats"] != hidden["beats"] or now["head"] != hidden["head"]:
            fail(f"the hidden page played on: {hidden} then {now}")
        game.page.show()
        wait_until(10, "the game to count the page shown",
                   lambda: not game.state()["hidden"])
        state = game.expect_still("shown again, before any input")
        if not state["paused"] or state["beats"] != hidden["beats"]:
            fail(f"shown again, the game resumed by itself: {hidden} then {state}")
        act()
        before = game.state()
        wait_until(10, f"the worm to move after {what}",
                   lambda: (lambda s: s["beats"] > before["beats"] and not s["paused"] and
                            s["head"] != before["head"])(game.state()))
        state, shot = game.settled_shot(f"after {what}")
        game.expect_head_drawn(state, shot, f"after {what}")
    game.expect_no_errors()


if __name__ == "__main__":
    run(main)
