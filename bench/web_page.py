#!/usr/bin/python3
"""The page in headless Chromium against its floor, a bare page whose canvas
paints one rectangle, measured in the same run and the same browser:

- navigation to the first painted frame, several rounds, each page in a
  fresh tab, the two pages taking turns; median, least and most. The clock
  is the page's own (performance.now(), from the navigation's start): a
  script put into every new document before the page's own watches each
  animation frame and notes the first that comes after the page has painted
  (the game's wormState().painted, the bare page's flag), so both are timed
  the same way;
- CPU time of all the browser's processes (user + system, from /proc) over
  SECONDS of play, the worm left to run along its row, then SECONDS paused
  (Space); the bare page over SECONDS beside it, each page in a browser of
  its own.

Writes the figures into the section "## The browser page" of bench/report.md
(in place of the one there, or at the end) with the date, the commit and the
machine; the other sections stay as they are.

    bench/web_page.py PATH/TO/worm.html [ROUNDS [SECONDS]]
"""

import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import textwrap
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "web"))

from cdp import Chromium, browser_processes, wait_until  # noqa: E402

BARE = """<!doctype html><html><head><title>bare</title>
<style>body { margin: 0 } canvas { display: block }</style></head><body>
<canvas id="field" style="width: 608px; height: 450px" width="608" height="450"></canvas>
<script>
const g = document.getElementById('field').getContext('2d');
g.fillStyle = '#efefef'; g.fillRect(0, 0, 608, 450);
window.painted = 1;
</script></body></html>
"""

# Seconds a fresh browser is left to settle before its CPU time is measured.
WARM_UP = 10

# Before any script of the page: the first animation frame after the page
# has painted, on the page's own clock.
WATCH = """
window.__firstFrame = null;
(function watch() {
  const painted = typeof wormState === 'function' ? wormState().painted > 0 : window.painted > 0;
  if (painted) { requestAnimationFrame(() => { window.__firstFrame = performance.now(); }); return; }
  requestAnimationFrame(watch);
})();
"""


def first_frame(browser, url):
    """Milliseconds from the navigation's start to the first painted frame,
    and Chromium's first contentful paint, in a fresh tab."""
    target = browser.send("Target.createTarget", {"url": "about:blank"})["targetId"]
    session = browser.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
    browser.send("Page.enable", session=session)
    browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH}, session=session)
    browser.send("Page.navigate", {"url": url}, session=session)

    def value(expression):
        answer = browser.send("Runtime.evaluate", {"expression": expression, "returnByValue": True},
                              session=session)
        return answer["result"].get("value")

    wait_until(60, f"the first painted frame of {url}", lambda: value("window.__firstFrame"))
    frame = value("window.__firstFrame")
    fcp = value("(performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime")
    browser.send("Target.closeTarget", {"targetId": target})
    return frame, fcp


def cpu_seconds(pids):
    ticks = os.sysconf("SC_CLK_TCK")
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat", "rb") as stat:
                fields = stat.read().rsplit(b")", 1)[1].split()
        except OSError:
            continue
        total += int(fields[11]) + int(fields[12])  # utime, stime
    return total / ticks


def cpu_over(browser, seconds):
    """The browser's CPU time over seconds of wall time, as a share of a core."""
    pids = browser_processes(browser.process.pid, browser.folder)
    start_cpu, start = cpu_seconds(pids), time.monotonic()
    # The length is what is measured here.
    time.sleep(seconds)
    pids = browser_processes(browser.process.pid, browser.folder)
    return (cpu_seconds(pids) - start_cpu) / (time.monotonic() - start)


def cpu_figures(page_url, bare_url, seconds):
    with Chromium() as browser:
        page = browser.open(page_url)
        wait_until(60, "the game's first frame",
                   lambda: page.evaluate("typeof wormState === 'function' && wormState().painted > 0"))
        # The first level's fly-in over: the worm has taken a beat.
        wait_until(60, "the game's first beat", lambda: page.evaluate("wormState().beats") > 0)
        # A browser just started keeps busy for a while with its own setting
        # up: the measure starts once that has had its time.
        time.sleep(WARM_UP)
        before = page.evaluate("wormState().beats")
        playing = cpu_over(browser, seconds)
        beats = page.evaluate("wormState().beats") - before
        page.key("Space")
        wait_until(10, "the game to pause", lambda: page.evaluate("wormState().paused"))
        paused = cpu_over(browser, seconds)
        state = page.evaluate("wormState()")
        if state["over"] or not state["paused"]:
            sys.exit(f"the game did not play on and then pause: {state}")
    with Chromium() as browser:
        page = browser.open(bare_url)
        wait_until(60, "the bare page", lambda: page.evaluate("window.painted") == 1)
        time.sleep(WARM_UP)
        bare = cpu_over(browser, seconds)
    return playing, paused, bare, beats, state


def machine():
    name = "Linux"
    try:
        with open("/etc/os-release") as release:
            for line in release:
                if line.startswith("PRETTY_NAME="):
                    name = line.split("=", 1)[1].strip().strip('"')
    except OSError:
        pass
    model = ""
    with open("/proc/cpuinfo") as info:
        for line in info:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    return f"{name}, {os.cpu_count()} cores ({model})"


def write_section(section):
    """The section in place of the one of the same title, or at the end."""
    report = ROOT / "bench" / "report.md"
    text = report.read_text() if report.exists() else "# Measured figures\n"
    head = "## The browser page\n"
    if head in text:
        before, rest = text.split(head, 1)
        following = rest.find("\n## ")
        text = before + section + ("\n" + rest[following + 1:] if following >= 0 else "")
    else:
        text = text.rstrip("\n") + "\n\n" + section
    report.write_text(text)
    return report


def main():
    if len(sys.argv) < 2:
        sys.exit(f"usage: {sys.argv[0]} PATH/TO/worm.html [ROUNDS [SECONDS]]")
    page = pathlib.Path(sys.argv[1]).resolve()
    if not page.is_file():
        sys.exit(f"no page at {page}")
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 20
    load_start = os.getloadavg()[0]
    with tempfile.TemporaryDirectory(prefix="worm-bench.") as folder:
        bare = pathlib.Path(folder) / "bare.html"
        bare.write_text(BARE)
        times = {"page": [], "bare": []}
        with Chromium() as browser:
            # One round that is not counted: the browser's own first start.
            first_frame(browser, bare.as_uri())
            for n in range(rounds):
                for name, url in (("page", page.as_uri()), ("bare", bare.as_uri())):
                    times[name].append(first_frame(browser, url))
                print(f"round {n + 1}: page {times['page'][-1][0]:.1f} ms, "
                      f"bare {times['bare'][-1][0]:.1f} ms", file=sys.stderr)
        playing, paused, bare_cpu, beats, state = cpu_figures(page.as_uri(), bare.as_uri(), seconds)
    load_end = os.getloadavg()[0]

    def summary(name, index=0):
        values = [t[index] for t in times[name] if t[index] is not None]
        return statistics.median(values), min(values), max(values)

    page_frame, bare_frame = summary("page"), summary("bare")
    page_fcp, bare_fcp = summary("page", 1), summary("bare", 1)
    version = subprocess.run(["chromium", "--version"], capture_output=True, text=True).stdout.strip()
    commit = subprocess.run(["git", "-C", str(ROOT), "rev-parse", "--short", "HEAD"],
                            capture_output=True, text=True).stdout.strip()
    size = page.stat().st_size
    when = time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime())

    def ms(figures):
        return f"{figures[0]:.1f} ms ({figures[1]:.1f} to {figures[2]:.1f})"

    intro = textwrap.fill(
        f"Written by `bench/web_page.py` on {when}, commit {commit}, on {machine()}; {version}, "
        f"headless (`--headless=new`), software rendering; the page `worm.html` is "
        f"{size / 1024:.0f} KiB (one file, its WebAssembly inlined). The floor is a bare page "
        f"whose canvas paints one rectangle, in the same browser. Times run from the "
        f"navigation's start to the first animation frame after the page has painted (the "
        f"game: `wormState().painted`), on the page's own clock; {rounds} rounds, the two "
        f"pages taking turns, each in a fresh tab, after one round not counted. CPU is user + "
        f"system time of all the browser's processes (from /proc) over {seconds:.0f} s, as a "
        f"share of one core, each page in a browser of its own, {WARM_UP} s after its start.",
        width=78)
    section = f"""## The browser page

{intro}

| Measure | Worm page | Bare canvas page (floor) | Ratio |
|---|---|---|---|
| Navigation to the first painted frame, median (least to most) | {ms(page_frame)} | {ms(bare_frame)} | {page_frame[0] / bare_frame[0]:.2f} × |
| First contentful paint (Chromium's), median (least to most) | {ms(page_fcp)} | {ms(bare_fcp)} | {page_fcp[0] / bare_fcp[0]:.2f} × |
| CPU playing at 300 ms, {seconds:.0f} s ({beats} beats, the worm running on) | {100 * playing:.2f} % | {100 * bare_cpu:.2f} % (idle) | – |
| CPU paused, {seconds:.0f} s | {100 * paused:.2f} % | {100 * bare_cpu:.2f} % (idle) | – |

Load average (1 min) {load_start:.2f} at the start, {load_end:.2f} at the end.
"""
    report = write_section(section)
    print(section)
    print(f"written to {report}", file=sys.stderr)


if __name__ == "__main__":
    main()
