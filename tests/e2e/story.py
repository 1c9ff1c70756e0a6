"""What the end-to-end run plays: the demo from the splash to the credits, step by step, each step waiting
until the screen shows what a player would wait for. Targets and probe colours come from manifest.json
(written by tools/make_e2e_manifest.py from the demo data)."""
import time

from player import Failure

PROFILE = "tester"


class Screen:
    """Probes of the manifest: widgets' rectangles, framed windows, pictures and rooms."""

    def __init__(self, manifest):
        self.m = manifest

    def rect(self, path):
        try:
            return self.m["widgets"][path]
        except KeyError:
            raise Failure(f"the manifest has no widget {path}")

    def centre(self, path):
        x, y, w, h = self.rect(path)
        return x + w // 2, y + h // 2

    def framed(self, frame, path, image="Menu/menu_frame", tolerance=28):
        """The window's brass border where the frame picture has it: the middles of its top and left edges."""
        x, y, w, h = self.rect(path)
        picture = self.m["images"][image]
        return (frame.near(x + w // 2, y, picture["top"][:3], tolerance, 0) and
                frame.near(x, y + h // 2, picture["left"][:3], tolerance, 0))

    def picture(self, frame, image, x0, y0, share=0.6, tolerance=30, skip=()):
        """The picture drawn unscaled at (x0, y0): most of its grid samples show its colours."""
        picture = self.m["images"][image]
        w, h = picture["size"]
        hits = total = 0
        for j, row in enumerate(picture["grid"]):
            for i, rgba in enumerate(row):
                if rgba[3] < 250 or (i, j) in skip:
                    continue
                total += 1
                x, y = x0 + (2 * i + 1) * w // 16, y0 + (2 * j + 1) * h // 16
                hits += frame.near(x, y, rgba[:3], tolerance, 1)
        return total > 0 and hits >= share * total

    def room(self, name):
        try:
            return self.m["rooms"][name]
        except KeyError:
            raise Failure(f"the manifest has no room {name}")

    def in_room(self, frame, name, share=0.6, tolerance=36):
        probes = self.room(name)["probes"]
        hits = sum(frame.near(*p["at"], p["rgb"], tolerance, 1) for p in probes)
        return bool(probes) and hits >= share * len(probes)

    def target(self, room, name):
        """The click point of a room's object, or of an item's first object."""
        r = self.room(room)
        objects = r["items"].get(name, [name])
        for obj in objects:
            entry = r["objects"].get(obj)
            if entry and "click" in entry:
                return entry["click"]
        raise Failure(f"{room}: no click point for {name}")


def play(player, manifest, game):
    s = Screen(manifest)
    story = Story(player, s, game)
    story.shell()
    story.lighthouse()
    story.finish()


class Story:
    def __init__(self, player, screen, game):
        self.p = player
        self.s = screen
        self.game = game
        self.previous = None

    def milestone(self, name, frame):
        self.p.milestone(name, frame, self.previous)
        self.previous = frame

    def click_widget(self, path, settle=0.4):
        self.p.click(*self.s.centre(path))
        time.sleep(settle)

    def running(self):
        if self.game.poll() is not None:
            raise Failure(f"the game ended (exit code {self.game.returncode})")

    # ---- the shell ----

    def shell(self):
        p, s = self.p, self.s
        # The splash: the first picture that is not black, skipped by a click.
        frame = p.wait("splash screen", lambda f: not f.black(), 30)
        self.milestone("splash", frame)
        p.click(512, 384)
        # Loading and the intro run by themselves; a new player is asked for a name over the menu.
        frame = p.wait("name prompt over the menu", lambda f: s.framed(f, "create_new_profile"), 90)
        self.milestone("name_prompt", frame)
        p.type(PROFILE)
        time.sleep(0.3)
        self.click_widget("create_new_profile/btn_ok", 1.0)
        frame = p.wait("main menu", lambda f: not s.framed(f, "create_new_profile") and
                       s.picture(f, "Menu/menu_back", 0, 0, share=0.5), 20)
        self.milestone("main_menu", frame)
        # Options: opened and left with Cancel.
        self.click_widget("MainMenu/Options", 0.8)
        frame = p.wait("options", lambda f: s.framed(f, "OptionsMenu"), 10)
        self.milestone("options", frame)
        self.click_widget("OptionsMenu/btn_cancel", 0.8)
        p.wait("options closed", lambda f: not s.framed(f, "OptionsMenu"), 10)
        # Help: a page on, then closed.
        self.click_widget("MainMenu/Help", 0.8)
        frame = p.wait("help", lambda f: s.framed(f, "HelpMenu"), 10)
        self.milestone("help", frame)
        self.click_widget("HelpMenu/Next", 0.8)
        frame = p.wait("help's next page", lambda f: f.difference(frame) > 1.0, 10)
        self.milestone("help_page2", frame)
        self.click_widget("HelpMenu/Close", 0.8)
        p.wait("help closed", lambda f: not s.framed(f, "HelpMenu"), 10)
        # Play in Timed mode.
        self.click_widget("MainMenu/Play", 0.8)
        frame = p.wait("game mode choice", lambda f: s.framed(f, "StartNewGame"), 10)
        self.milestone("game_mode", frame)
        self.click_widget("StartNewGame/Timed", 0.5)

    # ---- the Lighthouse ----

    def panel_shown(self, frame):
        return self.s.picture(frame, "GamePanel/panel_wood", 0, 0, share=0.5)

    def message_shown(self, frame):
        return self.s.framed(frame, "Message")

    def clear(self, budget=60):
        """Closes what stands over the room as a player does: a message by its close mark, a tip balloon by
        a click on it. Returns the frame once neither shows."""
        p, s = self.p, self.s
        deadline = time.monotonic() + budget
        calm = 0
        while True:
            self.running()
            frame = p.shot()
            balloon = self.balloon(frame)
            if balloon:
                calm = 0
                self.tips_seen += 1
                p.click(balloon[0] + 24, balloon[1] + 12)
                time.sleep(1.5)
            elif self.message_shown(frame):
                calm = 0
                self.click_widget("Message/Close", 1.5)
            else:
                # Two calm frames in a row: a message that was about to slide in would show in the second.
                calm += 1
                if calm == 2:
                    return frame
                time.sleep(0.5)
            if time.monotonic() > deadline:
                raise Failure("messages and tips did not close")

    def balloon(self, frame):
        """The top-left end of a tip balloon's top border, found by its colours: a long run of the frame's
        bright edge with the frame's dark line two rows below and its panel five rows below. The message
        window, framed alike, is not a balloon."""
        picture = self.s.m["images"]["Menu/menu_frame"]
        w, h = picture["size"]
        edge, line, inside = picture["top"][:3], self.frame_row(2), self.frame_row(5)
        message = self.s.rect("Message")
        for y in range(0, frame.height - 8):
            run = 0
            for x in range(4, frame.width, 8):
                if frame.near(x, y, edge, 28, 0) and frame.near(x, y + 2, line, 28, 0) and \
                        frame.near(x, y + 5, inside, 28, 0):
                    run += 1
                    if run == 12:
                        start = x - 11 * 8
                        if not (y == message[1] and message[0] <= start < message[0] + message[2]):
                            return start, y
                else:
                    run = 0
        return None

    def frame_row(self, row):
        """The colour of the menu frame's picture at the middle of its given row from the top."""
        return self.s.m["images"]["Menu/menu_frame"]["rows"][row][:3]

    def click_item(self, room, name, settle=1.5):
        self.clear()
        self.p.click(*self.s.target(room, name))
        time.sleep(settle)

    def search(self, room, settle=3.0):
        """Every hidden object of the room still in sight, one after the other: the list names some of
        them, the others take the click without effect. Objects of a group that changes places are found
        by their colour where any of the group lies."""
        r = self.s.room(room)
        grouped = {obj: members for members in r.get("groups", {}).values() for obj in members}
        for name in sorted(r["hidden"]):
            for obj in r["hidden"][name]:
                entry = r["objects"][obj]
                if "click" not in entry:
                    continue
                frame = self.clear()
                if obj in grouped:
                    at = self.locate(frame, entry, [r["objects"][o]["rect"] for o in grouped[obj]])
                    if not at:
                        continue
                elif "under" in entry and frame.near(*entry["click"], entry["under"], 16, 0):
                    continue  # gone: the background shows where it lay
                else:
                    at = entry["click"]
                self.p.click(*at)
                time.sleep(settle)

    @staticmethod
    def locate(frame, entry, rects):
        """The point nearest a rectangle's centre, in any of the rectangles, showing the object's colour."""
        for x0, y0, w, h in rects:
            cx, cy = x0 + w // 2, y0 + h // 2
            points = sorted(((x, y) for y in range(y0, y0 + h, 2) for x in range(x0, x0 + w, 2)),
                            key=lambda p: (p[0] - cx) ** 2 + (p[1] - cy) ** 2)
            for x, y in points:
                if 0 <= x < frame.width and 0 <= y < frame.height and frame.near(x, y, entry["rgb"], 10, 0):
                    return x, y
        return None

    def lighthouse(self):
        p, s = self.p, self.s
        self.tips_seen = 0
        frame = p.wait("the keeper's study", lambda f: self.panel_shown(f) and s.in_room(f, "KeeperStudy"), 120)
        self.milestone("keeper_study", frame)
        frame = self.clear()
        self.milestone("study_opening_read", frame)
        self.search("KeeperStudy")
        self.milestone("study_searched", self.clear())
        for name in ("Chest", "Key", "Drawer", "Letter"):
            self.click_item("KeeperStudy", name, 1.0)
            self.milestone("study_" + name.lower(), p.shot())
        self.save_exit_continue("KeeperStudy")
        # The gallery's list, then back to the study, where the keeper takes over.
        self.click_item("KeeperStudy", "Door", 1.0)
        frame = p.wait("the gallery", lambda f: s.in_room(f, "Gallery"), 20)
        self.milestone("gallery", frame)
        self.search("Gallery")
        self.click_item("Gallery", "Portrait", 2.0)
        self.milestone("gallery_searched", self.clear())
        self.click_item("Gallery", "ToStudy", 1.0)
        frame = p.wait("the study again", lambda f: s.in_room(f, "KeeperStudy"), 20)
        self.milestone("keeper_takes_over", self.clear())
        self.symbols("KeeperStudy", "LOGO1_study", "LOGO2_study")
        # The keeper winds the clock: its close-up opens.
        self.click_item("KeeperStudy", "Clock", 2.0)
        frame = p.wait("the clock's close-up", lambda f: s.in_room(f, "ClockCloseUp"), 20)
        self.milestone("clock_close_up", frame)
        self.search("ClockCloseUp")
        self.symbols("ClockCloseUp", "LOGO3_clock", "LOGO4_clock")
        self.milestone("clock_searched", self.clear())
        # The letter read in the evidence box; back from it, the Lighthouse is won.
        self.click_widget("SpyGameInterface/Evidences", 1.0)
        frame = p.wait("the evidence box", lambda f: s.in_room(f, "EvidenceBox"), 20)
        self.milestone("evidence_box", frame)
        self.click_item("EvidenceBox", "Letter", 2.0)
        self.milestone("letter_read", self.clear())
        self.click_widget("SpyGameInterface/BackBtnPanel", 1.0)
        self.case_change("Gallery")

    def case_change(self, room):
        """The won case's completion effect, the loading screen with its caption and progress, then the
        next case's first room."""
        p, s = self.p, self.s
        frame = p.wait("the completion effect", lambda f: not s.in_room(f, "EvidenceBox", 0.3), 30)
        self.milestone("case_complete", frame)
        frame = p.wait("the loading screen", lambda f: s.picture(f, "LoadingScreen/loading_back", 0, 0, 0.4), 60)
        self.milestone("loading", frame)
        frame = p.wait("the next case", lambda f: self.panel_shown(f) and s.in_room(f, room), 120)
        self.milestone("next_case", frame)

    def symbols(self, room, *names):
        """Bonus symbols picked up; the first raises its tip."""
        for name in names:
            before = self.tips_seen
            self.click_item(room, name, 2.0)
            self.milestone(f"symbol_{name}", self.p.shot())

    def save_exit_continue(self, room):
        """Save and exit from the in-game menu, then Play again continues in the same room."""
        p, s = self.p, self.s
        self.clear()
        self.click_widget("SpyGameInterface/Menu", 0.8)
        frame = p.wait("the in-game menu", lambda f: s.framed(f, "InGameMenu"), 10)
        self.milestone("in_game_menu", frame)
        self.click_widget("InGameMenu/exit", 0.8)
        frame = p.wait("the save question", lambda f: s.framed(f, "ConfirmSaveExit"), 10)
        self.milestone("confirm_save_exit", frame)
        self.click_widget("ConfirmSaveExit/btn_yes", 0.8)
        frame = p.wait("the main menu after saving", lambda f: s.picture(f, "Menu/menu_back", 0, 0, share=0.5), 30)
        self.milestone("menu_after_save", frame)
        self.click_widget("MainMenu/Play", 0.8)
        frame = p.wait("the saved room", lambda f: self.panel_shown(f) and s.in_room(f, room), 60)
        self.milestone("continued", frame)

    def finish(self):
        self.running()
