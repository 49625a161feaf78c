#!/usr/bin/python3
"""The browser driver's own figures (tests/web/cdp.py), on a small page of
the test's own: what the page sees of each input the driver sends, of its
device pixel ratio and of hiding it; the screenshot decoder against literal
pixels, for every PNG row filter; and that the browser ends, every process
of it, however the test that drives it ends.

    test_driver.py
"""

import json
import os
import pathlib
import signal
import struct
import subprocess
import sys
import tempfile
import zlib

from cdp import Chromium, browser_processes, decode_png, fail, wait_for, wait_until

HERE = pathlib.Path(__file__).resolve().parent

PAGE = """<!doctype html><html><head><title>driver</title>
<style>body { margin: 0; background: #efefef } canvas { display: block; margin: 10px 0 0 20px }</style>
</head><body><canvas id="c"></canvas><input type="file" id="f"><script>
const c = document.getElementById('c');
const r = devicePixelRatio;
c.style.width = '100px'; c.style.height = '50px'; c.width = 100 * r; c.height = 50 * r;
const g = c.getContext('2d'); g.scale(r, r);
g.fillStyle = '#008080'; g.fillRect(0, 0, 50, 50); g.fillStyle = '#c00000'; g.fillRect(50, 0, 50, 50);
window.seen = [];
for (const t of ['mousedown', 'mouseup'])
  c.addEventListener(t, e => seen.push(`${t} ${e.offsetX},${e.offsetY} ${e.button}`));
for (const t of ['touchstart', 'touchend'])
  c.addEventListener(t, e => { e.preventDefault(); const p = e.changedTouches[0];
    seen.push(`${t} ${p.clientX - 20},${p.clientY - 10}`); });
document.addEventListener('keydown', e => seen.push(`keydown ${e.key} ${e.code} ${e.keyCode}`));
document.addEventListener('keyup', e => seen.push(`keyup ${e.key}`));
document.addEventListener('visibilitychange', () => seen.push(`visibility ${document.visibilityState}`));
document.addEventListener('dragover', e => e.preventDefault());
document.addEventListener('drop', async e => { e.preventDefault();
  for (const f of e.dataTransfer.files) seen.push(`drop ${f.name} ${(await f.text()).length}`); });
document.getElementById('f').addEventListener('change', async e => {
  for (const f of e.target.files) seen.push(`chosen ${f.name} ${(await f.text()).length}`); });
</script></body></html>
"""


def page_sees(folder):
    path = pathlib.Path(folder) / "driver.html"
    path.write_text(PAGE)
    dropped = pathlib.Path(folder) / "dropped.txt"
    dropped.write_text("12345")
    with Chromium() as browser:
        page = browser.open(path.as_uri())
        wait_until(10, "the page to load", lambda: page.evaluate("document.readyState") == "complete")
        cases = [
            ("a left click", lambda: page.click(30, 20), ["mousedown 10,10 0", "mouseup 10,10 0"]),
            ("a right click", lambda: page.click(95, 55, "right"), ["mousedown 75,45 2", "mouseup 75,45 2"]),
            ("a touch", lambda: page.touch(40, 30), ["touchstart 20,20", "touchend 20,20"]),
            ("an arrow", lambda: page.key("ArrowDown"), ["keydown ArrowDown ArrowDown 40", "keyup ArrowDown"]),
            ("Space", lambda: page.key("Space"), ["keydown   Space 32", "keyup  "]),
            ("Pause", lambda: page.key("Pause"), ["keydown Pause Pause 19", "keyup Pause"]),
            ("Return", lambda: page.key("Enter"), ["keydown Enter Enter 13", "keyup Enter"]),
            ("a letter", lambda: page.key("KeyA"), ["keydown a KeyA 65", "keyup a"]),
            ("hiding", page.hide, ["visibility hidden"]),
            ("showing", page.show, ["visibility visible"]),
            ("hiding again", page.hide, ["visibility hidden"]),
            ("showing again", page.show, ["visibility visible"]),
            ("a chosen file", lambda: page.set_files("#f", [dropped]), ["chosen dropped.txt 5"]),
            ("a dropped file", lambda: page.drop(300, 300, [dropped]), ["drop dropped.txt 5"]),
        ]
        for what, act, want in cases:
            page.evaluate("seen.length = 0")
            act()
            got = wait_for(10, lambda: (lambda s: s if len(s) >= len(want) else None)(page.evaluate("seen")))
            if got != want:
                fail(f"{what}: the page saw {got}, expected {want}")
        # Pixels at one and two device pixels to a CSS pixel: the canvas at
        # CSS 20,10 is teal on its left half, red on its right.
        for ratio in (1, 2):
            page.set_ratio(ratio)
            page.navigate(path.as_uri())
            wait_until(10, "the page to load again",
                       lambda: page.evaluate("document.readyState") == "complete")
            if page.evaluate("devicePixelRatio") != ratio:
                fail(f"the page's devicePixelRatio is {page.evaluate('devicePixelRatio')}, not {ratio}")
            shot = page.screenshot()
            samples = [((0, 0), "#EFEFEF"), ((19, 9), "#EFEFEF"), ((20, 10), "#008080"),
                       ((69, 59), "#008080"), ((70, 10), "#C00000"), ((119, 59), "#C00000"),
                       ((120, 10), "#EFEFEF"), ((200, 30), "#EFEFEF")]
            if (shot.width, shot.height) != (800 * ratio, 600 * ratio):
                fail(f"at ratio {ratio} the shot is {shot.width}x{shot.height}")
            for (x, y), colour in samples:
                # The last device pixel of a CSS pixel too, at a ratio of 2.
                for dx, dy in {(0, 0), (ratio - 1, ratio - 1)}:
                    got = shot.pixel(x * ratio + dx, y * ratio + dy)
                    if got != colour:
                        fail(f"at ratio {ratio}, device pixel ({x * ratio + dx},{y * ratio + dy}) "
                             f"is {got}, expected {colour}")


def png(width, rows, filters):
    """A PNG of 8-bit RGB rows, each row filtered the given way."""
    def paeth(a, b, c):
        p = a + b - c
        pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
        return a if pa <= pb and pa <= pc else (b if pb <= pc else c)

    raw = b""
    prev = bytes(3 * width)
    for row, kind in zip(rows, filters):
        out = bytearray()
        for i, x in enumerate(row):
            a = row[i - 3] if i >= 3 else 0
            b = prev[i]
            c = prev[i - 3] if i >= 3 else 0
            predictor = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
            out.append((x - predictor) & 0xFF)
        raw += bytes([kind]) + bytes(out)
        prev = row

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, len(rows), 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def decodes_every_filter():
    # Three pixels a row, values that carry over 255 when added.
    rows = [bytes([10, 200, 255, 250, 3, 128, 0, 255, 7]),
            bytes([255, 0, 1, 128, 129, 130, 254, 253, 252]),
            bytes([1, 2, 3, 250, 251, 252, 60, 70, 80]),
            bytes([200, 100, 50, 25, 12, 6, 3, 1, 0]),
            bytes([9, 8, 7, 6, 5, 4, 3, 2, 1])]
    want = [["#0AC8FF", "#FA0380", "#00FF07"], ["#FF0001", "#808182", "#FEFDFC"],
            ["#010203", "#FAFBFC", "#3C4650"], ["#C86432", "#190C06", "#030100"],
            ["#090807", "#060504", "#030201"]]
    for name, filters in [("None", [0] * 5), ("Sub", [1] * 5), ("Up", [2] * 5), ("Average", [3] * 5),
                          ("Paeth", [4] * 5), ("mixed", [0, 1, 2, 3, 4])]:
        image = decode_png(png(3, rows, filters))
        got = [[image.pixel(x, y) for x in range(3)] for y in range(5)]
        if got != want:
            fail(f"PNG rows filtered {name} decode to {got}, expected {want}")


# A driver in a process of its own, ended one way or another.
CHILD = """
import os, signal, sys
sys.path.insert(0, {here!r})
from cdp import Chromium, fail
with Chromium() as browser:
    browser.open("about:blank")
    print(browser.process.pid, browser.folder, flush=True)
    how = sys.argv[1]
    if how == "raise":
        raise RuntimeError("a test's own fault")
    if how == "fail":
        fail("a check that failed")
    signal.pause()
"""


def ends_the_browser():
    cases = [
        # how the driver ends, its exit code, whether its folder is removed
        ("raise", 1, True),
        ("fail", 1, True),
        ("SIGTERM", 128 + signal.SIGTERM, True),
        ("SIGINT", 128 + signal.SIGINT, True),
        ("SIGHUP", 128 + signal.SIGHUP, True),
        # Nothing runs in a killed process: the browser sees its pipe close.
        ("SIGKILL", -signal.SIGKILL, False),
    ]
    for how, code, removed in cases:
        child = subprocess.Popen([sys.executable, "-B", "-c", CHILD.format(here=str(HERE)), how],
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = child.stdout.readline().split()
        if len(line) != 2:
            child.kill()
            fail(f"{how}: the driver did not start its browser: {child.communicate()}")
        group, folder = int(line[0]), line[1]
        if not browser_processes(group, folder):
            fail(f"{how}: no browser process found before the end")
        if how.startswith("SIG"):
            child.send_signal(getattr(signal, how))
        try:
            got = child.wait(timeout=30)
        except subprocess.TimeoutExpired:
            child.kill()
            fail(f"{how}: the driver did not end within 30s")
        left = wait_for(15, lambda: not browser_processes(group, folder))
        if not left:
            running = browser_processes(group, folder)
            for pid in running:
                os.kill(pid, signal.SIGKILL)
            fail(f"{how}: browser processes {running} still ran 15s after the driver ended")
        if got != code:
            fail(f"{how}: the driver ended with {got}, expected {code}")
        if removed and os.path.exists(folder):
            fail(f"{how}: the browser's folder {folder} is still there")
        if not removed:
            subprocess.run(["rm", "-rf", folder], check=True)


def main():
    with tempfile.TemporaryDirectory(prefix="worm-driver.") as folder:
        page_sees(folder)
    decodes_every_filter()
    ends_the_browser()
    print(json.dumps("the driver's figures hold"))


if __name__ == "__main__":
    main()
