"""The end-to-end run's hands and eyes: xdotool for the mouse and keys, the game's own screenshots (Print
writes ScreenShots/ScreenShotNNN.bmp beside its log) for what the frame shows."""
import glob
import os
import struct
import subprocess
import time
import zlib


class Failure(Exception):
    """A step that did not see what it waited for."""


class Frame:
    """One screenshot: a 24-bit bottom-up BMP of the game's frame."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if data[:2] != b"BM":
            raise Failure(f"{path}: not a BMP")
        offset = struct.unpack("<I", data[10:14])[0]
        self.width, height, _, bits = struct.unpack("<iiHH", data[18:30])
        if bits != 24:
            raise Failure(f"{path}: {bits} bits per pixel")
        self.bottom_up = height > 0
        self.height = abs(height)
        self.stride = (self.width * 3 + 3) & ~3
        self.pixels = data[offset:offset + self.stride * self.height]
        self.path = path

    def px(self, x, y):
        row = self.height - 1 - y if self.bottom_up else y
        o = row * self.stride + x * 3
        b, g, r = self.pixels[o:o + 3]
        return r, g, b

    def mean(self, x, y, radius=2):
        total, n = [0, 0, 0], 0
        for yy in range(max(0, y - radius), min(self.height, y + radius + 1)):
            for xx in range(max(0, x - radius), min(self.width, x + radius + 1)):
                for i, c in enumerate(self.px(xx, yy)):
                    total[i] += c
                n += 1
        return tuple(t / n for t in total)

    def near(self, x, y, rgb, tolerance=24, radius=2):
        return all(abs(a - b) <= tolerance for a, b in zip(self.mean(x, y, radius), rgb))

    def find(self, rect, colours, tolerance=24, step=3):
        """The points of the rectangle (x, y, width, height; clipped to the frame), every step pixels both
        ways, showing one of the colours."""
        x, y, w, h = rect
        x0, y0, x1, y1 = max(x, 0), max(y, 0), min(x + w, self.width), min(y + h, self.height)
        found = []
        for yy in range(y0, y1, step):
            row = self.height - 1 - yy if self.bottom_up else yy
            base = row * self.stride
            line = self.pixels[base + 3 * x0:base + 3 * x1]
            for i in range(0, len(line), 3 * step):
                b, g, r = line[i], line[i + 1], line[i + 2]
                for cr, cg, cb in colours:
                    if abs(r - cr) <= tolerance and abs(g - cg) <= tolerance and abs(b - cb) <= tolerance:
                        found.append((x0 + i // 3, yy))
                        break
        return found

    def samples(self, step=32):
        return [self.px(x, y) for y in range(step // 2, self.height, step) for x in range(step // 2, self.width, step)]

    def black(self):
        return all(max(p) < 12 for p in self.samples())

    def difference(self, other):
        a, b = self.samples(), other.samples()
        return sum(abs(x - y) for p, q in zip(a, b) for x, y in zip(p, q)) / (3 * len(a))

    def difference_in(self, other, rect, step=4):
        """The mean difference of the two frames over a rectangle, sampled every few pixels."""
        x0, y0, w, h = rect
        total = n = 0
        for y in range(y0, y0 + h, step):
            for x in range(x0, x0 + w, step):
                total += sum(abs(a - b) for a, b in zip(self.px(x, y), other.px(x, y)))
                n += 3
        return total / max(n, 1)

    def save_png(self, path):
        """A PNG copy, a tenth of the BMP's size, for the milestones kept."""
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)
            row = self.height - 1 - y if self.bottom_up else y
            line = self.pixels[row * self.stride:row * self.stride + self.width * 3]
            for x in range(self.width):
                b, g, r = line[3 * x:3 * x + 3]
                raw += bytes((r, g, b))

        def chunk(tag, body):
            return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 6)))
            f.write(chunk(b"IEND", b""))


class Player:
    """Input through xdotool, sight through the game's screenshots."""

    def __init__(self, display, shots_folder, keep_folder, pid):
        self.pid = pid
        self.env = dict(os.environ, DISPLAY=display)
        self.shots = shots_folder
        self.keep = keep_folder
        self.recent = []
        self.milestones = 0
        self.last = None
        self.black_since = None
        os.makedirs(keep_folder, exist_ok=True)

    def xdo(self, *args):
        subprocess.run(["xdotool", *[str(a) for a in args]], env=self.env, check=True)

    def move(self, x, y):
        self.xdo("mousemove", x, y)

    def click(self, x, y, hold=0.1):
        self.xdo("mousemove", x, y, "sleep", 0.15, "mousedown", 1, "sleep", hold, "mouseup", 1)

    def rest(self, x, y):
        """Moves the mouse to the point and returns a screenshot taken with it there. The game draws the
        screenshot in a frame after it has read the move, so what it does on hovering (the item under the
        mouse) is done before a press that follows, however slow its frames are."""
        self.move(x, y)
        return self.shot()

    def press(self, hold=0.1):
        """The left button pressed and let go where the mouse is."""
        self.xdo("mousedown", 1, "sleep", hold, "mouseup", 1)

    def key(self, name, hold=0.1):
        self.xdo("keydown", name, "sleep", hold, "keyup", name)

    def type(self, word):
        """Each key held about 120 ms and pressed before the previous one is let go, as a person types."""
        args, prev = [], None
        for c in word:
            args += ["keydown", c, "sleep", 0.06]
            if prev:
                args += ["keyup", prev]
            args += ["sleep", 0.06]
            prev = c
        args += ["keyup", prev]
        self.xdo(*args)

    def shot(self, timeout=15.0):
        """Presses Print and reads the screenshot the game writes; keeps the last few for a failure. A frame
        that is still loading takes no keys: Print is pressed again every two seconds. A press that was
        only late still writes its screenshot: the call waits a moment for it and returns the newest, so
        that no later call takes it for a picture of its own moment."""
        before = set(glob.glob(os.path.join(self.shots, "ScreenShot*.bmp")))
        deadline = time.monotonic() + timeout
        pressed, presses, frame, new = 0.0, 0, None, []
        while time.monotonic() < deadline:
            if frame is None and time.monotonic() - pressed > 2.0:
                self.key("Print", 0.08)
                pressed, presses = time.monotonic(), presses + 1
            current = sorted(set(glob.glob(os.path.join(self.shots, "ScreenShot*.bmp"))) - before,
                             key=os.path.getmtime)
            if len(current) > len(new):
                time.sleep(0.05)
                try:
                    read = Frame(current[-1])
                except (Failure, struct.error, ValueError, OSError):
                    continue
                if len(read.pixels) < read.stride * read.height:
                    continue
                frame, new = read, current
            if frame is not None and (len(new) >= presses or time.monotonic() - pressed > 1.5):
                self.recent.extend(new)
                while len(self.recent) > 4:
                    old = self.recent.pop(0)
                    if os.path.exists(old):
                        os.remove(old)
                self._check_black(frame)
                self.last = frame
                return frame
            time.sleep(0.05)
        raise Failure("no screenshot appeared after Print")

    def window(self, timeout=60.0):
        """Waits for the game's window and gives it the keyboard."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.pid)], env=self.env,
                                   capture_output=True, text=True).stdout.split()
            if found:
                subprocess.run(["xdotool", "windowactivate", "--sync", found[0]], env=self.env,
                               capture_output=True)
                return found[0]
            time.sleep(0.2)
        raise Failure("the game's window did not appear")

    def _check_black(self, frame):
        now = time.monotonic()
        if frame.black():
            if self.black_since is None:
                self.black_since = now
            elif now - self.black_since > 1.0 + 0.5:
                raise Failure(f"the frame stayed black for {now - self.black_since:.1f} s")
        else:
            self.black_since = None

    def wait(self, what, test, budget):
        """Screenshots until test(frame) holds; a Failure naming the step after budget seconds."""
        deadline = time.monotonic() + budget
        while True:
            frame = self.shot()
            if test(frame):
                return frame
            if time.monotonic() > deadline:
                raise Failure(f"{what}: not seen within {budget} s")
            time.sleep(0.2)

    def milestone(self, name, frame):
        """Keeps the frame as a numbered PNG; checks its size."""
        if (frame.width, frame.height) != (1024, 768):
            raise Failure(f"{name}: the screenshot is {frame.width} x {frame.height}")
        self.milestones += 1
        frame.save_png(os.path.join(self.keep, f"{self.milestones:02d}_{name}.png"))
