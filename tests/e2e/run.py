#!/usr/bin/env python3
"""The end-to-end run: starts a virtual X server with a window manager, the game with a fresh home folder,
and plays the demo from the splash to the credits as a player does (see story.py). Then it checks the log
and the files the game leaves. On failure it names the step and keeps its screenshots and the log.

    tests/e2e/run.py PROGRAM OUT_FOLDER
"""
import glob
import json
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
import story  # noqa: E402

# Lines of a missing or bad resource: any of them fails the run.
BAD_LOG_LINES = re.compile(r"Cannot find|not found|not find|Error", re.IGNORECASE)
REQUIRED_LOG_LINES = ["Build: ", "Created new profile", "ox2k Engine stopped"]


def game_env(home):
    """The game's environment over a fresh home folder: its XDG folders made, the real window, no sound."""
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_CACHE_HOME=os.path.join(home, "cache"),
               XDG_RUNTIME_DIR=os.path.join(home, "run"), SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    for key in ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"):
        os.makedirs(env[key], mode=0o700, exist_ok=True)
    os.chmod(env["XDG_RUNTIME_DIR"], 0o700)
    return env


def start_x(home):
    """Xvfb at 1024 x 768 x 24 on a free display, and openbox without its Print key binding (the game's
    screenshot key)."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise Failure("Xvfb did not start")
        number += chunk
    os.close(read)
    display = ":" + number.decode().strip()
    rc = open("/etc/xdg/openbox/rc.xml", encoding="utf-8").read()
    rc = re.sub(r'<keybind key="[^"]*Print">.*?</keybind>', "", rc, flags=re.S)
    rc_path = os.path.join(home, "openbox-rc.xml")
    with open(rc_path, "w", encoding="utf-8") as f:
        f.write(rc)
    wm = subprocess.Popen(["openbox", "--config-file", rc_path], env=dict(os.environ, DISPLAY=display),
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    return display, [wm, xvfb]


def find_one(root, name):
    found = glob.glob(os.path.join(root, "**", name), recursive=True)
    return found[0] if found else None


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    program, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    with open(os.path.join(HERE, "manifest.json"), encoding="utf-8") as f:
        manifest = json.load(f)
    home = tempfile.mkdtemp(prefix="ox2k-e2e-")
    # The log of a home folder that a run continues already holds the lines of the run that kept it.
    earlier_log = 0
    if os.environ.get("OX2K_E2E_FROM"):
        shutil.rmtree(home)
        shutil.copytree(os.environ["OX2K_E2E_FROM"], home, symlinks=True)
        kept_log = find_one(home, "ox2k.log")
        earlier_log = os.path.getsize(kept_log) if kept_log else 0
    env = game_env(home)
    display, helpers = start_x(home)
    env["DISPLAY"] = display
    game = None
    log = None
    failed = None
    started = time.monotonic()
    try:
        game = subprocess.Popen([program], cwd=os.path.dirname(program), env=env,
                                stdout=open(os.path.join(out, "stdout.txt"), "w"), stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and not (log := find_one(home, "ox2k.log")):
            time.sleep(0.2)
        if not log:
            raise Failure("the game wrote no log")
        shots = os.path.join(os.path.dirname(log), "ScreenShots")
        player = Player(display, shots, out, game.pid)
        player.window()
        # For work on the story's second half: OX2K_E2E_KEEP=<folder> keeps the home folder as the Harbour
        # starts; OX2K_E2E_FROM=<that folder> starts there instead, continuing the saved game.
        keep = os.environ.get("OX2K_E2E_KEEP")

        def snapshot(name):
            if keep and name == "harbour":
                shutil.rmtree(keep, ignore_errors=True)
                shutil.copytree(home, keep, symlinks=True, ignore=shutil.ignore_patterns("*.bmp", "*.lock", "*.sock"))
        story.play(player, manifest, game, snapshot, "harbour" if os.environ.get("OX2K_E2E_FROM") else None)
        try:
            game.wait(timeout=30)
        except subprocess.TimeoutExpired:
            raise Failure("the game did not end by itself after Exit")
        check_files(home, log, earlier_log)
    except Failure as failure:
        failed = str(failure)
    except Exception as error:  # a fault of the driver itself still cleans up and keeps the evidence
        failed = f"{type(error).__name__}: {error}"
    finally:
        if game and game.poll() is None:
            game.send_signal(signal.SIGTERM)
            try:
                game.wait(timeout=10)
            except subprocess.TimeoutExpired:
                game.kill()
        for helper in helpers:
            helper.terminate()
        if log and os.path.exists(log):
            shutil.copy(log, os.path.join(out, "ox2k.log"))
        if failed is None and log:
            for leftover in glob.glob(os.path.join(os.path.dirname(log), "ScreenShots", "*.bmp")):
                os.remove(leftover)
        elif log:
            for kept in glob.glob(os.path.join(os.path.dirname(log), "ScreenShots", "*.bmp")):
                shutil.copy(kept, out)
        shutil.rmtree(home, ignore_errors=True)
    if failed is None and not os.environ.get("OX2K_E2E_FROM"):
        import lost_display
        failed = lost_display.check(program, os.path.join(out, "lost_display"))
    took = time.monotonic() - started
    if failed:
        print(f"e2e: FAILED after {took:.0f} s: {failed}\ne2e: screenshots and the log are in {out}")
        sys.exit(1)
    print(f"e2e: passed in {took:.0f} s; milestones in {out}")


def check_files(home, log, earlier_log=0):
    """The log of this run (after the earlier_log bytes of a continued home folder; a new profile is then
    not asked for), the profile, the records and the save file."""
    with open(log, "rb") as f:
        f.seek(earlier_log)
        lines = f.read().decode("utf-8", "replace").splitlines()
    for needed in REQUIRED_LOG_LINES:
        if earlier_log and needed == "Created new profile":
            continue
        if not any(needed in line for line in lines):
            raise Failure(f"the log has no line with {needed!r}")
    if not any(re.search(r"ox2k Engine \S+ started", line) for line in lines):
        raise Failure("the log has no start banner")
    # A screen mode the virtual display lacks is not about the game's data.
    bad = [line for line in lines if BAD_LOG_LINES.search(line) and "bit fullscreen mode not found" not in line]
    if bad:
        raise Failure("the log reports missing or bad resources:\n  " + "\n  ".join(bad[:20]))
    profiles = find_one(home, "profiles.dat")
    if not profiles or story.PROFILE.encode() not in open(profiles, "rb").read():
        raise Failure("profiles.dat does not hold the run's profile")
    records = find_one(home, "qv_record_table.dat")
    if not records or story.PROFILE.encode() not in open(records, "rb").read():
        raise Failure("qv_record_table.dat does not hold the run's time")
    saves = [p for p in glob.glob(os.path.join(home, "**", "*.sav"), recursive=True)]
    if saves:
        raise Failure(f"the save file is still there after the win: {saves}")


if __name__ == "__main__":
    main()
