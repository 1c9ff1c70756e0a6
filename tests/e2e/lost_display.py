#!/usr/bin/env python3
"""The display going away under a case: a new player starts the Lighthouse and finds the pipe, then the X
server is killed; the next start continues the case with the pipe found, finds the quill, then another
client destroys the window. Each loss must end the game with exit code 3, a log line naming the reason and
a save that holds the find. The third start continues with both found, finds the list's third object, then gets
a hang-up (SIGHUP: the terminal closed, the session dropped): it must end as a close does, with exit code
0 and the log ended; the fourth start continues with all three found.

    tests/e2e/lost_display.py PROGRAM OUT_FOLDER
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from player import Failure, Player  # noqa: E402
import run  # noqa: E402
import story  # noqa: E402

EXIT_CODE = 3
LOST_LINE = "cMain::onDisplayLost(). The display is gone ({}): the game is saved and the program ends."
SERVER_LOST = "the connection to the X server was lost"
WINDOW_GONE = "the window was destroyed by another program"
ROOM = "KeeperStudy"


class Session:
    """One start of the game on a new X server, over the home folder the sessions share."""

    def __init__(self, program, home, env, out, manifest):
        self.display, self.helpers = run.start_x(home)
        self.game = subprocess.Popen([program], cwd=os.path.dirname(program), env=dict(env, DISPLAY=self.display),
                                     stdout=open(os.path.join(out, "stdout.txt"), "a"), stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and not (log := run.find_one(home, "ox2k.log")):
            time.sleep(0.2)
        if not log:
            raise Failure("the game wrote no log")
        self.log = log
        self.log_start = 0
        self.p = Player(self.display, os.path.join(os.path.dirname(log), "ScreenShots"), out, self.game.pid)
        self.wid = self.p.window()
        self.story = story.Story(self.p, story.Screen(manifest), self.game)
        self.story.tips_seen = 0

    def continue_case(self):
        """Past the splash to the main menu, then Play, again while the menu stays (a click the game took
        for its focus), until the saved case shows."""
        p, screen = self.p, self.story.s
        p.wait("splash screen", lambda f: not f.black(), 30)
        p.click(512, 384)
        in_menu = lambda f: screen.picture(f, "Menu/menu_back", 0, 0, share=0.5)  # noqa: E731
        p.wait("main menu", in_menu, 90)
        time.sleep(3.0)  # the intro's last fade
        for _ in range(3):
            self.story.click_widget("MainMenu/Play", 2.0)
            if not in_menu(p.shot()):
                break
        p.wait("the saved room", lambda f: self.story.panel_shown(f) and screen.in_room(f, ROOM), 90)

    def away(self):
        """The mouse on the bare wall, so that its cursor hides no object's place; the room then."""
        self.p.move(560, 300)
        return self.story.clear()

    def gone(self, frame, name):
        entry = self.story.s.room(ROOM)["objects"][name]
        return frame.near(*entry["click"], entry["under"], 16, 0)

    def find(self, name):
        """A click on the hidden object until it is taken from its place."""
        for _ in range(3):
            self.story.press(self.story.s.target(ROOM, name), 2.0)
            frame = self.away()
            if self.gone(frame, name):
                return
        self.p.milestone(f"{name.lower()}_not_found", frame)
        raise Failure(f"{ROOM}: the {name} was not found by a click")

    def check_found(self, *names):
        frame = self.away()
        for name in names:
            if not self.gone(frame, name):
                self.p.milestone(f"{name.lower()}_back", frame)
                raise Failure(f"{ROOM}: the {name} found before the game ended is back")

    def ended_by_loss(self, reason):
        try:
            code = self.game.wait(timeout=30)
        except subprocess.TimeoutExpired:
            raise Failure(f"the game did not end after the display went away ({reason})")
        if code != EXIT_CODE:
            raise Failure(f"the game ended with exit code {code} after the display went away ({reason})")
        with open(self.log, encoding="utf-8", errors="replace") as f:
            if not any(LOST_LINE.format(reason) in line for line in f):
                raise Failure(f"the log has no line for the display gone ({reason})")

    def ended_by_hangup(self):
        """The game ends as its window's close ends it: exit code 0 and the log ended after this start."""
        try:
            code = self.game.wait(timeout=30)
        except subprocess.TimeoutExpired:
            raise Failure("the game did not end after a hang-up")
        if code != 0:
            raise Failure(f"the game ended with exit code {code} after a hang-up")
        with open(self.log, encoding="utf-8", errors="replace") as f:
            text = f.read()
        starts = list(re.finditer(r"ox2k Engine \S+ started", text))
        if not starts or "ox2k Engine stopped" not in text[starts[-1].end():]:
            raise Failure("the log of the start ended by a hang-up has no \"ox2k Engine stopped\"")

    def close(self, failed=False):
        if failed and self.p.last is not None:
            self.p.milestone("last_seen", self.p.last)
        if self.game.poll() is None:
            self.game.terminate()
            try:
                self.game.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.game.kill()
        for helper in self.helpers:
            if helper.poll() is None:
                helper.terminate()
                helper.wait()


def new_case(s):
    """A new player, a new Timed case: the pipe found, then the X server killed."""
    p, screen = s.p, s.story.s
    p.wait("splash screen", lambda f: not f.black(), 30)
    p.click(512, 384)
    p.wait("name prompt over the menu", lambda f: screen.framed(f, "create_new_profile"), 90)
    p.type(story.PROFILE)
    time.sleep(0.3)
    s.story.click_widget("create_new_profile/btn_ok", 1.0)
    p.wait("main menu", lambda f: not screen.framed(f, "create_new_profile") and
           screen.picture(f, "Menu/menu_back", 0, 0, share=0.5), 20)
    s.story.click_widget("MainMenu/Play", 0.8)
    p.wait("game mode choice", lambda f: screen.framed(f, "StartNewGame"), 10)
    s.story.click_widget("StartNewGame/Timed", 0.5)
    p.wait("the keeper's study", lambda f: s.story.panel_shown(f) and screen.in_room(f, ROOM), 120)
    s.find("Pipe")
    s.helpers[-1].kill()  # the X server
    s.ended_by_loss(SERVER_LOST)


def quill_then_window_gone(s):
    """The case goes on with the pipe found; the quill found, then the window destroyed by another client."""
    s.continue_case()
    s.check_found("Pipe")
    s.find("Quill")
    s.p.xdo("windowclose", s.wid)
    s.ended_by_loss(WINDOW_GONE)


# The list's third object, drawn at random beside the pipe and the quill: the spectacles, or both coins.
THIRD = (["Spectacles"], ["Coin_a", "Coin_b"])
third_found = []


def find_third(s):
    """A click on each choice's first object until one is taken (one not on the list takes nothing), then
    the rest of that choice."""
    for names in THIRD:
        s.story.press(s.story.s.target(ROOM, names[0]), 2.0)
        if s.gone(s.away(), names[0]):
            for name in names[1:]:
                s.find(name)
            third_found[:] = names
            return
    raise Failure(f"{ROOM}: neither the spectacles nor a coin was taken by a click")


def third_then_hangup(s):
    """The case goes on with the pipe and the quill found; the list's third object found, then a hang-up."""
    s.continue_case()
    s.check_found("Pipe", "Quill")
    find_third(s)
    s.game.send_signal(signal.SIGHUP)
    s.ended_by_hangup()


def all_kept(s):
    s.continue_case()
    s.check_found("Pipe", "Quill", *third_found)


def play(program, home, env, out, manifest):
    for step in (new_case, quill_then_window_gone, third_then_hangup, all_kept):
        s = Session(program, home, env, out, manifest)
        try:
            step(s)
        except Exception:
            s.close(failed=True)
            raise
        s.close()


def check(program, out):
    """Runs the four sessions on a new home folder; None when they pass, else what failed."""
    import json
    started = time.monotonic()
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    with open(os.path.join(HERE, "manifest.json"), encoding="utf-8") as f:
        manifest = json.load(f)
    home = tempfile.mkdtemp(prefix="ox2k-e2e-lost-")
    env = run.game_env(home)
    failed = None
    try:
        play(program, home, env, out, manifest)
    except Failure as failure:
        failed = str(failure)
    except Exception as error:  # a fault of the driver itself still cleans up and keeps the evidence
        failed = f"{type(error).__name__}: {error}"
    finally:
        log = run.find_one(home, "ox2k.log")
        if log:
            shutil.copy(log, os.path.join(out, "ox2k.log"))
        shutil.rmtree(home, ignore_errors=True)
    took = time.monotonic() - started
    print(f"e2e: the lost display {'FAILED: ' + failed if failed else 'passed'} in {took:.0f} s")
    return failed


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(1 if check(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])) else 0)
