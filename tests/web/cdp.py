"""A small driver of headless Chromium through its DevTools protocol.

Chromium talks to us over --remote-debugging-pipe: two pipes on its
descriptors 3 and 4, JSON messages ended by a NUL byte. The standard library
is all it needs, no port is opened that another local process could reach,
and the browser's life hangs on ours: when this process ends, however it ends
(an exception, CTest's kill at the timeout), the kernel closes the pipe and
Chromium shuts itself down. It runs in a process group of its own, which
close() also ends, so a browser that does not take the hint leaves nothing
behind either.

    with Chromium() as browser:
        page = browser.open("file:///.../worm.html")
        page.key("ArrowDown")
        shot = page.screenshot()

Every wait here is on a condition, with a deadline; the only sleep is the
pause between two looks at a condition.
"""

import base64
import contextlib
import json
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib


class CdpError(Exception):
    """The browser refused a command, went away or never answered."""


def fail(message):
    """One line on standard error, exit code 1: how the tests fail."""
    print(f"FAIL: {message}", file=sys.stderr, flush=True)
    sys.exit(1)


def wait_for(seconds, condition, pause=0.05):
    """Calls condition until it returns something true, which it returns;
    None when the time runs out."""
    end = time.monotonic() + seconds
    while True:
        got = condition()
        if got:
            return got
        if time.monotonic() >= end:
            return None
        time.sleep(pause)


def wait_until(seconds, what, condition):
    """wait_for, failing the test with what it waited for."""
    got = wait_for(seconds, condition)
    if not got:
        fail(f"timed out after {seconds}s waiting for {what}")
    return got


# Keys as the page gets them: DOM key, code and the Windows key code that
# keyCode carries.
KEYS = {
    "ArrowLeft": ("ArrowLeft", "ArrowLeft", 37, ""),
    "ArrowUp": ("ArrowUp", "ArrowUp", 38, ""),
    "ArrowRight": ("ArrowRight", "ArrowRight", 39, ""),
    "ArrowDown": ("ArrowDown", "ArrowDown", 40, ""),
    "Space": (" ", "Space", 32, " "),
    "Pause": ("Pause", "Pause", 19, ""),
    "Escape": ("Escape", "Escape", 27, ""),
    "Enter": ("Enter", "Enter", 13, "\r"),
    "KeyA": ("a", "KeyA", 65, "a"),
}


class Image:
    """A decoded screenshot: width, height and RGB rows in device pixels."""

    def __init__(self, width, height, rows):
        self.width = width
        self.height = height
        self.rows = rows

    def pixel(self, x, y):
        """The colour at (x, y) as '#RRGGBB'."""
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError(f"pixel ({x},{y}) outside the {self.width}x{self.height} shot")
        row = self.rows[y]
        return "#%02X%02X%02X" % (row[3 * x], row[3 * x + 1], row[3 * x + 2])

    def colours(self, x, y, width, height):
        """The set of colours in a box."""
        return {self.pixel(i, j) for j in range(y, y + height) for i in range(x, x + width)}

    def save_png(self, path):
        raw = b"".join(b"\0" + bytes(row) for row in self.rows)

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body +
                    struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" +
                      chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)) +
                      chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def _lanes(n):
    return int.from_bytes(b"\x7f" * n, "big"), int.from_bytes(b"\x80" * n, "big")


def _add_bytes(a, b, low, high):
    """Adds two rows held as big integers byte by byte, modulo 256 in each byte."""
    return ((a & low) + (b & low)) ^ ((a ^ b) & high)


def decode_png(data):
    """8-bit RGB or RGBA PNG, not interlaced (what Chromium writes) into an
    Image. Rows filtered None, Sub and Up (Chromium's fast encoding) are
    undone a whole row at a time on big integers; Average and Paeth byte by
    byte."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise CdpError("the screenshot is no PNG")
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise CdpError(f"a PNG this decoder does not read: depth {depth}, colour type {colour}")
    bpp = 3 if colour == 2 else 4
    stride = width * bpp
    raw = zlib.decompress(b"".join(idat))
    low, high = _lanes(stride)
    prev = bytes(stride)
    rows = []
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = raw[start + 1:start + 1 + stride]
        if kind == 0:
            cur = line
        elif kind == 2:
            cur = _add_bytes(int.from_bytes(line, "big"), int.from_bytes(prev, "big"),
                             low, high).to_bytes(stride, "big")
        elif kind == 1:
            # A running sum along the row, one lane per channel: doubling steps.
            acc = int.from_bytes(line, "big")
            step = bpp
            while step < stride:
                acc = _add_bytes(acc, acc >> (8 * step), low, high)
                step *= 2
            cur = acc.to_bytes(stride, "big")
        elif kind in (3, 4):
            out = bytearray(line)
            for i in range(stride):
                a = out[i - bpp] if i >= bpp else 0
                b = prev[i]
                if kind == 3:
                    out[i] = (out[i] + ((a + b) >> 1)) & 0xFF
                else:
                    c = prev[i - bpp] if i >= bpp else 0
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                    out[i] = (out[i] + pred) & 0xFF
            cur = bytes(out)
        else:
            raise CdpError(f"PNG row {y} has filter {kind}")
        rows.append(cur if bpp == 3 else bytes(b for i, b in enumerate(cur) if i % 4 != 3))
        prev = cur
    return Image(width, height, rows)


def browser_processes(group, folder):
    """Running processes of a process group, or with folder on their command line."""
    found = []
    mark = folder.encode()
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat", "rb") as stat:
                fields = stat.read().rsplit(b")", 1)[1].split()
            with open(f"/proc/{name}/cmdline", "rb") as cmdline:
                args = cmdline.read()
        except OSError:
            continue
        # After the name: state, parent, group.
        if fields[0] != b"Z" and (int(fields[2]) == group or mark in args):
            found.append(int(name))
    return found


class Chromium:
    """One headless Chromium on a fresh profile in a folder of its own."""

    def __init__(self, width=800, height=600, binary=None):
        self.width = width
        self.height = height
        self.binary = binary or os.environ.get("WORM_CHROMIUM") or shutil.which("chromium")
        if not self.binary:
            fail("no chromium on PATH (Debian's chromium package)")
        self.folder = tempfile.mkdtemp(prefix="worm-web.")
        self.process = None
        self._next_id = 0
        self._lock = threading.Condition()
        self._answers = {}
        self._events = []
        self._closed = False

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def start(self):
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()

        def descriptors():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        profile = os.path.join(self.folder, "profile")
        args = [self.binary, "--headless=new", "--no-sandbox", "--remote-debugging-pipe",
                f"--user-data-dir={profile}", "--no-first-run", "--no-default-browser-check",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-gpu", "--mute-audio", "--hide-scrollbars",
                f"--window-size={self.width},{self.height}", "about:blank"]
        self.log_path = os.path.join(self.folder, "chromium.log")
        # A home of its own: the crash reporter keeps its database under
        # HOME, and nothing of the host's settings reaches the browser.
        home = os.path.join(self.folder, "home")
        os.mkdir(home)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"))
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                            env=env, preexec_fn=descriptors, pass_fds=(3, 4),
                                            start_new_session=True)
        os.close(to_browser_r)
        os.close(from_browser_w)
        # A signal (CTest's timeout, Ctrl+C) still runs close() on its way out.
        for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            signal.signal(sig, self._on_signal)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _on_signal(self, signum, _frame):
        self.close()
        os._exit(128 + signum)

    def _read(self):
        buffer = b""
        while True:
            try:
                chunk = os.read(self._from_browser, 1 << 20)
            except OSError:
                chunk = b""
            if not chunk:
                break
            buffer += chunk
            while b"\0" in buffer:
                text, buffer = buffer.split(b"\0", 1)
                message = json.loads(text)
                with self._lock:
                    if "id" in message:
                        self._answers[message["id"]] = message
                    else:
                        self._events.append(message)
                    self._lock.notify_all()
        with self._lock:
            self._closed = True
            self._lock.notify_all()

    def send(self, method, params=None, session=None, timeout=30):
        """One command; its result, or CdpError."""
        with self._lock:
            self._next_id += 1
            ident = self._next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        try:
            os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        except OSError as error:
            raise CdpError(f"{method}: the browser has gone ({error}); its log: {self.log_path}")
        end = time.monotonic() + timeout
        with self._lock:
            while ident not in self._answers:
                left = end - time.monotonic()
                if self._closed:
                    raise CdpError(f"{method}: the browser closed its pipe; its log: {self.log_path}")
                if left <= 0:
                    raise CdpError(f"{method}: no answer within {timeout}s")
                self._lock.wait(left)
            answer = self._answers.pop(ident)
        if "error" in answer:
            raise CdpError(f"{method}: {answer['error'].get('message')} {answer['error'].get('data', '')}")
        return answer.get("result", {})

    def take_events(self, method, session=None):
        """The events of one kind that came since the last call, oldest first."""
        with self._lock:
            taken = [e for e in self._events
                     if e["method"] == method and (session is None or e.get("sessionId") == session)]
            self._events = [e for e in self._events if not any(e is t for t in taken)]
        return [e.get("params", {}) for e in taken]

    def wait_event(self, method, predicate=lambda params: True, session=None, timeout=30):
        """Waits for an event of that kind that the predicate accepts; its params."""
        end = time.monotonic() + timeout
        with self._lock:
            while True:
                for event in self._events:
                    if (event["method"] == method and
                            (session is None or event.get("sessionId") == session) and
                            predicate(event.get("params", {}))):
                        self._events.remove(event)
                        return event.get("params", {})
                left = end - time.monotonic()
                if left <= 0 or self._closed:
                    raise CdpError(f"no event {method} within {timeout}s")
                self._lock.wait(left)

    def open(self, url):
        """A new page at url, attached; a Page."""
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self, target, session)
        page.start(url)
        return page

    def processes(self):
        """Ids of the browser's processes that still run: its process group,
        and those that left it (the crash reporter starts a session of its
        own) but name the browser's folder on their command line."""
        if not self.process:
            return []
        return browser_processes(self.process.pid, self.folder)

    def close(self):
        """Ends the browser and every process of its group; removes its folder."""
        if self.process is None:
            return
        process, self.process = self.process, None
        # Each step is tried whatever the one before did.
        with contextlib.suppress(OSError):
            os.close(self._to_browser)
        with contextlib.suppress(subprocess.TimeoutExpired):
            process.wait(timeout=10)
        # Helpers the browser left (it ends them itself on a clean shutdown).
        with contextlib.suppress(ProcessLookupError):
            os.killpg(process.pid, signal.SIGKILL)
        with contextlib.suppress(subprocess.TimeoutExpired):
            process.wait(timeout=10)
        with contextlib.suppress(OSError):
            os.close(self._from_browser)
        shutil.rmtree(self.folder, ignore_errors=True)


class Page:
    """One tab, attached with its own session."""

    def __init__(self, browser, target, session):
        self.browser = browser
        self.target = target
        self.session = session
        self.ratio = 1
        self._shown_by_emulation = False

    def send(self, method, params=None, timeout=30):
        return self.browser.send(method, params, session=self.session, timeout=timeout)

    def start(self, url):
        self.send("Page.enable")
        self.send("Runtime.enable")
        self.navigate(url)

    def navigate(self, url):
        answer = self.send("Page.navigate", {"url": url})
        if answer.get("errorText"):
            fail(f"cannot open {url}: {answer['errorText']}")

    def evaluate(self, expression, timeout=30):
        """The value of a JavaScript expression (promises awaited)."""
        answer = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout=timeout)
        if "exceptionDetails" in answer:
            details = answer["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise CdpError(f"{expression}: {text}")
        return answer["result"].get("value")

    def errors(self):
        """Uncaught exceptions and console errors since the last call, as text."""
        found = [e["exceptionDetails"].get("exception", {}).get("description") or
                 e["exceptionDetails"].get("text")
                 for e in self.browser.take_events("Runtime.exceptionThrown", self.session)]
        found += [" ".join(str(a.get("value", a.get("description", ""))) for a in e.get("args", []))
                  for e in self.browser.take_events("Runtime.consoleAPICalled", self.session)
                  if e.get("type") == "error"]
        return found

    # Input, as the user's devices deliver it.

    def key(self, name, up=True):
        key, code, vk, text = KEYS[name]
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk}
        if text:
            down["text"] = text
        self.send("Input.dispatchKeyEvent", down)
        if up:
            self.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code,
                                                 "windowsVirtualKeyCode": vk,
                                                 "nativeVirtualKeyCode": vk})

    def click(self, x, y, button="left"):
        """Press and release at (x, y) in the page's CSS pixels."""
        buttons = {"left": 1, "right": 2, "middle": 4}[button]
        self.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
        self.send("Input.dispatchMouseEvent", {"type": "mousePressed", "x": x, "y": y,
                                               "button": button, "buttons": buttons,
                                               "clickCount": 1})
        self.send("Input.dispatchMouseEvent", {"type": "mouseReleased", "x": x, "y": y,
                                               "button": button, "buttons": 0, "clickCount": 1})

    def touch(self, x, y):
        """A finger down and up at (x, y) in CSS pixels."""
        self.send("Input.dispatchTouchEvent", {"type": "touchStart",
                                               "touchPoints": [{"x": x, "y": y, "id": 1}]})
        self.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def set_files(self, selector, paths):
        """Chooses files on an <input type=file>, as the file dialog does."""
        node = self.send("Runtime.evaluate", {"expression": f"document.querySelector({json.dumps(selector)})"})
        object_id = node["result"].get("objectId")
        if not object_id:
            fail(f"no element {selector} on the page")
        self.send("DOM.enable")
        self.send("DOM.setFileInputFiles", {"files": [os.path.abspath(p) for p in paths],
                                            "objectId": object_id})

    def drop(self, x, y, paths):
        """Files dragged from a file manager and dropped at (x, y)."""
        data = {"items": [], "files": [os.path.abspath(p) for p in paths], "dragOperationsMask": 1}
        for kind in ("dragEnter", "dragOver", "drop"):
            self.send("Input.dispatchDragEvent", {"type": kind, "x": x, "y": y, "data": data})

    # Out of sight and back. Headless Chromium has no window to minimise: a
    # frozen page is hidden first, and stays hidden once thawed, its timers
    # throttled as a background tab's; focus emulation counts it as shown
    # again (and hidden, turned off). Each step fires visibilitychange.

    def hide(self):
        if self._shown_by_emulation:
            self.send("Emulation.setFocusEmulationEnabled", {"enabled": False})
            self._shown_by_emulation = False
        else:
            self.send("Page.setWebLifecycleState", {"state": "frozen"})
            self.send("Page.setWebLifecycleState", {"state": "active"})
        wait_until(10, "the page to count itself hidden",
                   lambda: self.evaluate("document.visibilityState") == "hidden")

    def show(self):
        self.send("Emulation.setFocusEmulationEnabled", {"enabled": True})
        self._shown_by_emulation = True
        wait_until(10, "the page to count itself visible",
                   lambda: self.evaluate("document.visibilityState") == "visible")

    # What the page looks like.

    def set_ratio(self, ratio, width=800, height=600):
        """Emulates a screen of ratio device pixels to a CSS pixel."""
        self.send("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                         "deviceScaleFactor": ratio, "mobile": False})
        self.ratio = ratio

    def screenshot(self):
        """The page as the compositor last painted it, in device pixels."""
        shot = self.send("Page.captureScreenshot", {"format": "png", "optimizeForSpeed": True,
                                                    "fromSurface": True})
        return decode_png(base64.b64decode(shot["data"]))
