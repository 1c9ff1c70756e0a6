"""What the end-to-end run plays: the demo from the splash to the credits, step by step, each step waiting
until the screen shows what a player would wait for. Targets and probe colours come from manifest.json
(written by tools/make_e2e_manifest.py from the demo data)."""
import time

from player import Failure
import bakery
import banquet
import darkroom
import flower_stall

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
        """The window's brass border where the frame picture has it: the middles of its top, left and bottom
        edges (the bottom tells apart windows of one place and width)."""
        x, y, w, h = self.rect(path)
        picture = self.m["images"][image]
        return (frame.near(x + w // 2, y, picture["top"][:3], tolerance, 0) and
                frame.near(x, y + h // 2, picture["left"][:3], tolerance, 0) and
                frame.near(x + w // 2, y + h - 1, picture["bottom"][:3], tolerance, 0))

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

    def covered(self, frame, room, path, share=0.6, tolerance=36):
        """Something over the room in the widget's rectangle: most of the room's probes there are hidden."""
        x, y, w, h = self.rect(path)
        inside = [p for p in self.room(room)["probes"] if x <= p["at"][0] < x + w and y <= p["at"][1] < y + h]
        hidden = sum(not frame.near(*p["at"], p["rgb"], tolerance, 1) for p in inside)
        return bool(inside) and hidden >= share * len(inside)

    @staticmethod
    def shows(frame, probe, tolerance=30):
        """A probe of the manifest, {"at": [points], "rgb": colour}: the colour seen at one of its points."""
        return any(frame.near(x, y, probe["rgb"], tolerance, 0) for x, y in probe["at"])

    def says(self, frame, text_id, share=0.9, tolerance=40):
        """The message box standing still shows the text of the id: most of the manifest's ink points of
        its letters in the text's colour, most bare ones not, and no text in the rectangles that stay clear
        (the rest of each line, the lines below). The test make_e2e_manifest.py checked on the words."""
        word = self.m["words"][text_id]
        rgb = word["rgb"]
        ink = sum(frame.near(x, y, rgb, tolerance, 0) for x, y in word["ink"])
        bare = sum(not frame.near(x, y, rgb, tolerance, 0) for x, y in word["bare"])
        return (ink >= share * len(word["ink"]) and bare >= share * len(word["bare"]) and
                not any(frame.find(rect, [rgb], tolerance, 2) for rect in word["clear"]))

    def word(self, frame):
        """The id of the manifest's word the message box shows, or None."""
        return next((text_id for text_id in self.m["words"] if self.says(frame, text_id)), None)

    def score(self, frame, tolerance=40):
        """The number the panel's score shows, read digit by digit: for each count of digits the text is
        centred in its box (half pixels either way), each digit's cell the glyph that fits it best, by the
        share of its ink points in the text's colour and of its bare points not; None when no count of
        digits reads with every cell fitting well."""
        sc = self.m["score"]
        x, y, w, h = sc["box"]
        adv, rgb = sc["advance"], sc["rgb"]
        top = y + (h - sc["height"]) // 2

        def fit(cx, glyph):
            ink = sum(frame.near(cx + gx, top + gy, rgb, tolerance, 0) for gx, gy in glyph["ink"])
            bare = sum(not frame.near(cx + gx, top + gy, rgb, tolerance, 0) for gx, gy in glyph["bare"])
            return min(ink / max(len(glyph["ink"]), 1), bare / max(len(glyph["bare"]), 1))

        for count in range(1, 9):
            width = (len(sc["before"]) + count + len(sc["after"])) * adv
            for left in sorted({x + (w - width) // 2, x + (w - width + 1) // 2}):
                number = ""
                for i in range(count):
                    cx = left + (len(sc["before"]) + i) * adv
                    best = max(sc["digits"], key=lambda d: fit(cx, sc["digits"][d]))
                    if fit(cx, sc["digits"][best]) < 0.85:
                        break
                    number += best
                else:
                    # The cells beside the number hold no digit: a longer number would show there.
                    beside = [left + (len(sc["before"]) - 1) * adv, left + (len(sc["before"]) + count) * adv]
                    if not any(fit(cx, g) >= 0.85 for cx in beside for g in sc["digits"].values()):
                        return int(number)
        return None

    def target(self, room, name):
        """The click point of a room's object, or of an item's first object."""
        r = self.room(room)
        objects = r["items"].get(name, [name])
        for obj in objects:
            entry = r["objects"].get(obj)
            if entry and "click" in entry:
                return entry["click"]
        raise Failure(f"{room}: no click point for {name}")


def play(player, manifest, game, snapshot=None, start=None):
    """The whole story; with start "harbour" it continues a saved game at the Harbour (for work on the
    story's second half: snapshot is then called with the name of the milestone reached)."""
    s = Screen(manifest)
    story = Story(player, s, game)
    story.snapshot = snapshot or (lambda name: None)
    if start == "harbour":
        story.tips_seen = 0
        story.continue_saved("Gallery")
    else:
        story.shell()
        story.lighthouse()
    story.harbour()
    story.finish()


class Story:
    def __init__(self, player, screen, game):
        self.p = player
        self.s = screen
        self.game = game
        self.previous = None

    def milestone(self, name, frame):
        """A kept screenshot. A step that reached a screen already kept (the game moved on by itself
        before the step looked) keeps no second copy; the checks then fall to the next milestone."""
        if self.previous is not None and frame.difference(self.previous) == 0:
            return
        self.p.milestone(name, frame)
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

    def close_overlay(self, frame, settle=1.5, messages=True, keep=None):
        """Closes what stands over the room as a player does: a tip balloon by a click on it once it is seen
        standing still, a message by its close mark (unless messages is false). keep: the id of a word
        awaited; a message showing it stays (nothing closed); one showing another word of the manifest is
        a fault. False when nothing was closed."""
        balloon = self.balloon(frame)
        if balloon and self.balloon(self.p.shot()) != balloon:
            return True  # not where it was: a message sliding in looks like a balloon for a frame
        if balloon:
            self.tips_seen += 1
            self.p.click(balloon[0] + 24, balloon[1] + 12)
        elif messages and self.message_shown(frame):
            if keep:
                word = self.s.word(frame)
                if word == keep:
                    return False
                if word is not None:
                    raise Failure(f"the word {word} came up where {keep} was awaited")
            self.p.click(*self.s.centre("Message/Close"))
        else:
            return False
        time.sleep(settle)
        return True

    def clear(self, budget=60, messages=True, keep=None):
        """Closes messages (unless messages is false; but for the awaited word keep) and tip balloons;
        returns the frame once none of them shows."""
        deadline = time.monotonic() + budget
        calm = 0
        while True:
            self.running()
            frame = self.p.shot()
            if self.close_overlay(frame, messages=messages, keep=keep):
                calm = 0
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
        bright edge with the frame's dark line two rows below and its panel five rows below. The windows of
        the scripts, framed alike where they always stand, are not balloons."""
        picture = self.s.m["images"]["Menu/menu_frame"]
        w, h = picture["size"]
        edge, line, inside = picture["top"][:3], self.frame_row(2), self.frame_row(5)
        windows = [(path, rect) for path, rect in self.s.m["widgets"].items() if not path.startswith("ToolTip")]
        for y in range(0, frame.height - 8):
            run = 0
            for x in range(4, frame.width, 8):
                if frame.near(x, y, edge, 28, 0) and frame.near(x, y + 2, line, 28, 0) and \
                        frame.near(x, y + 5, inside, 28, 0):
                    run += 1
                    if run == 12:
                        start = x - 11 * 8
                        # The top rim of a window of the scripts (a message, a dialog) drawn where it
                        # stands, its outer or its inner brass line, is not a balloon.
                        if not any(r[1] <= y <= r[1] + 5 and r[0] <= start < r[0] + r[2] and
                                   self.s.framed(frame, path) for path, r in windows):
                            return start, y
                else:
                    run = 0
        return None

    def frame_row(self, row):
        """The colour of the menu frame's picture at the middle of its given row from the top."""
        return self.s.m["images"]["Menu/menu_frame"]["rows"][row][:3]

    def press(self, at, settle, messages=True, keep=None):
        """A click in the room as a player makes it: the mouse comes to rest on the point and the player
        looks; a tip or (unless messages is false) a message that opened over the room meanwhile is closed
        first. The awaited word keep, come up meanwhile, takes no click: the press is left out."""
        for _ in range(10):
            frame = self.p.rest(*at)
            if keep and self.message_shown(frame) and self.s.says(frame, keep):
                return
            if not self.close_overlay(frame, 1.0, messages, keep):
                self.p.press()
                time.sleep(settle)
                return
        raise Failure(f"the room stayed covered at {at}")

    def idle_tip(self, room, budget=150):
        """A player who waits in a room with a search is shown a tip about the hints once a case. The run
        waits for it before searching: a tip that opened at any other moment could take a click meant for
        the room."""
        frame = self.await_(f"{room}: the idle player's tip", lambda f: self.balloon(f) is not None, budget)
        self.milestone(f"{room}_idle_tip", frame)
        self.close_overlay(frame)

    def click_item(self, room, name, settle=1.5, taken=False):
        """A click on a room's item; taken: it must be gone from its place afterwards."""
        self.clear()
        at = self.s.target(room, name)
        self.press(at, settle)
        if taken:
            r = self.s.room(room)
            entry = r["objects"][r["items"].get(name, [name])[0]]
            frame = self.clear()
            if "rgb" in entry and frame.near(*at, entry["rgb"], 12, 0):
                raise Failure(f"{room}: {name} was not taken by a click at {at}")

    def search(self, room, settle=3.0, until_word=None):
        """Every hidden object of the room still in sight, one after the other: the list names some of
        them, the others take the click without effect. Objects of a group that changes places are found
        by their colour where any of the group lies. until_word: the id of the inspector's word that ends
        the search (the list is done; what is left is not on it), the word left for the next step; other
        messages are closed, another word of the manifest is a fault."""
        r = self.s.room(room)
        grouped = {obj: members for members in r.get("groups", {}).values() for obj in members}
        for name in sorted(r["hidden"]):
            for obj in r["hidden"][name]:
                entry = r["objects"][obj]
                if "click" not in entry:
                    continue
                frame = self.clear(keep=until_word)
                if until_word and self.message_shown(frame) and self.s.says(frame, until_word):
                    return
                if obj in grouped:
                    at = self.locate(frame, entry, [r["objects"][o]["rect"] for o in grouped[obj]])
                    if not at:
                        continue
                elif "under" in entry and frame.near(*entry["click"], entry["under"], 16, 0):
                    continue  # gone: the background shows where it lay
                else:
                    at = entry["click"]
                self.press(at, settle, keep=until_word)

    @staticmethod
    def locate(frame, entry, rects):
        """The point nearest a rectangle's centre, in any of the rectangles, showing the object's colour."""
        for x0, y0, w, h in rects:
            cx, cy = x0 + w // 2, y0 + h // 2
            points = frame.find((x0, y0, w, h), [entry["rgb"]], 10, 2)
            if points:
                return min(points, key=lambda p: (p[0] - cx) ** 2 + (p[1] - cy) ** 2)
        return None

    def lighthouse(self):
        p, s = self.p, self.s
        self.tips_seen = 0
        frame = p.wait("the keeper's study", lambda f: self.panel_shown(f) and s.in_room(f, "KeeperStudy"), 120)
        self.milestone("keeper_study", frame)
        frame = self.clear()
        self.milestone("study_opening_read", frame)
        self.idle_tip("KeeperStudy")
        self.search("KeeperStudy")
        self.click_item("KeeperStudy", "Book", 3.0, taken=True)
        self.milestone("study_searched", self.clear())
        for name, taken in (("Chest", False), ("Key", True), ("Drawer", False), ("Letter", True)):
            self.click_item("KeeperStudy", name, 1.0, taken)
            self.milestone("study_" + name.lower(), p.shot())
        self.save_exit_continue("KeeperStudy")
        # The gallery's list, then back to the study, where the keeper takes over.
        self.click_item("KeeperStudy", "Door", 1.0)
        frame = p.wait("the gallery", lambda f: s.in_room(f, "Gallery"), 20)
        self.milestone("gallery", frame)
        self.search("Gallery")
        self.click_item("Gallery", "Portrait", 2.0)
        self.milestone("gallery_searched", p.shot())
        # The gallery's search and place are finished; the inspector goes back by the map.
        self.dialog("SearchFinish", "SearchFinish/Ok")
        self.dialog("LocFinish", "LocFinish/Ok")
        self.travel("Study", "KeeperStudy")
        # The inspector calls the keeper, who takes over, talks it over as the call ends (before the
        # clock can be opened) and knows the logbook.
        self.phone_call()
        self.talk()
        self.dialog("ItemIdent", "ItemIdent/Continue")
        self.milestone("keeper_takes_over", self.clear())
        self.symbols("KeeperStudy", "LOGO1_study", "LOGO2_study")
        # The keeper winds the clock, stopped at a quarter past three: its close-up opens.
        self.click_item("KeeperStudy", "Clock", 2.0)
        frame = p.wait("the clock's close-up", lambda f: s.in_room(f, "ClockCloseUp"), 20)
        self.milestone("clock_close_up", frame)
        self.clock_hands(stopped=True)
        self.search("ClockCloseUp")
        # The parts put back, the clock runs: its hands leave a quarter past three.
        self.dialog("EventForItem", "EventForItem/Continue")
        self.clock_hands(stopped=False)
        self.symbols("ClockCloseUp", "LOGO3_clock", "LOGO4_clock")
        self.milestone("clock_searched", self.clear())
        if self.tips_seen < 2:  # the first symbol's tip and the full set's
            raise Failure(f"{self.tips_seen} tip balloons seen by the full set of symbols, not 2")
        # The tide table behind the dial: its card, then the album.
        self.click_item("ClockCloseUp", "Chart", 2.0)
        self.dialog("InvCard", "InvCard/Continue")
        self.album()
        # The letter read in the evidence box; back from it, the Lighthouse is won.
        self.click_widget("SpyGameInterface/Evidences", 1.0)
        frame = p.wait("the evidence box", lambda f: s.in_room(f, "EvidenceBox"), 20)
        self.milestone("evidence_box", frame)
        self.click_item("EvidenceBox", "Letter", 2.0)
        self.milestone("letter_read", self.clear())
        self.click_widget("SpyGameInterface/BackBtnPanel", 1.0)
        self.cut_scenes()
        self.case_change("Gallery")

    def await_(self, what, test, budget):
        """Screenshots until test(frame) holds, closing the messages and tip balloons that come first."""
        deadline = time.monotonic() + budget
        while True:
            self.running()
            frame = self.p.shot()
            if test(frame):
                return frame
            self.close_overlay(frame, 1.0)
            if time.monotonic() > deadline:
                raise Failure(f"{what}: not seen within {budget} s")
            time.sleep(0.2)

    def click_seen(self, what, at, test, rest=None, budget=20):
        """A click (the mouse then rests at rest), then screenshots until test(frame) holds, closing what
        comes over the room."""
        self.p.click(*at)
        if rest:
            self.p.move(*rest)
        return self.await_(what, test, budget)

    def case_change(self, room):
        """The loading screen with its caption and progress (when it stays long enough to be seen), then
        the next case's first room."""
        p, s = self.p, self.s
        frame = p.wait("the loading screen or the next case", lambda f: self.loading(f) or
                       (self.panel_shown(f) and s.in_room(f, room)), 120)
        if self.loading(frame):
            self.milestone("loading", frame)
        frame = p.wait("the next case", lambda f: self.panel_shown(f) and s.in_room(f, room), 120)
        self.milestone("next_case", frame)

    def loading(self, frame):
        return self.s.picture(frame, "LoadingScreen/loading_back", 0, 0, 0.4)

    def clock_hands(self, stopped):
        """The close-up's dial as drawn: stopped, the minute hand lies on the three (a quarter past three);
        running, it has left it. Seen two thirds of the way from the hands' middle to the three."""
        hands = self.s.room("ClockCloseUp")["objects"]["Hands"]
        x, y, w, h = hands["rect"]
        at = (x + w // 2 + w // 3, y + h // 2)
        colour = hands["rgb"] if stopped else hands["under"]
        what = "stopped at a quarter past three" if stopped else "running"
        frame = self.await_(f"the close-up's clock {what}", lambda f: f.near(*at, colour, 30, 1), 10)
        self.milestone("clock_stopped" if stopped else "clock_running", frame)

    def symbols(self, room, *names):
        """Bonus symbols' pieces picked up; the first and the last raise their tips."""
        for name in names:
            self.click_item(room, name, 2.0)
            self.milestone(f"symbol_{name}", self.p.shot())

    def dialog(self, window, button, budget=30):
        """A framed dialog: waited for, read a moment, closed by its button."""
        p, s = self.p, self.s
        frame = self.await_(f"the dialog {window}", lambda f: s.framed(f, window), budget)
        self.milestone(window, frame)
        time.sleep(0.5)
        self.click_widget(button, 1.0)
        # Closed: its frame gone, or another dialog in its place.
        p.wait(f"the dialog {window} closed",
               lambda f: not s.framed(f, window) or f.difference_in(frame, s.rect(window)) > 1.0, 10)

    def travel(self, place, room):
        """The map: the mouse rests on the place's pin, then clicks it; the room shows."""
        p, s = self.p, self.s
        x, y = s.target("GlobalMap", place)
        pin = s.room("GlobalMap")["objects"][s.room("GlobalMap")["items"][place][0]]
        frame = self.await_("the map", lambda f: f.near(x, y, pin["rgb"], 30, 0), 30)
        self.milestone("map", frame)
        p.move(x, y)
        time.sleep(1.5)
        self.milestone("map_hover", p.shot())
        p.click(x, y)
        # The room, or what its events show over it at once.
        frame = p.wait(f"the room {room}", lambda f: s.in_room(f, room) or s.in_room(f, room, 0.6, 90), 20)
        self.milestone("by_map_" + room, frame)

    def phone_call(self):
        p, s = self.p, self.s
        frame = self.await_("the phone call", lambda f: s.framed(f, "PhoneRing"), 30)
        self.milestone("phone_call", frame)
        for _ in range(20):
            if not s.framed(p.shot(), "PhoneRing"):
                return
            time.sleep(1.0)
            self.click_widget("PhoneRing/Continue", 0.8)
        raise Failure("the phone call did not end")

    def talk(self, room="KeeperStudy"):
        """The conversation at the top of the room, phrase by phrase with a click anywhere."""
        p, s = self.p, self.s
        shown = lambda f: s.framed(f, "CurrPers") or s.covered(f, room, "PersDialog/DlgPersFoto", 0.5)  # noqa: E731
        frame = self.await_("the conversation", shown, 30)
        self.milestone("conversation", frame)
        for _ in range(20):
            frame = p.shot()
            if not shown(frame):
                return
            time.sleep(1.0)
            p.click(600, 300)
            time.sleep(0.8)
        raise Failure("the conversation did not end")

    def album(self):
        """The album of cards: the page opened by its tab shows the card, the closing mark closes it."""
        p, s = self.p, self.s
        self.click_widget("SpyGameInterface/Clues", 1.0)
        frame = p.wait("the album", lambda f: s.in_room(f, "InvCards", 0.5), 20)
        self.milestone("album", frame)
        self.click_item("InvCards", "Cape", 1.0)
        self.milestone("album_page", p.shot())
        self.click_item("InvCards", "CLOSE_Cape", 1.0)
        self.click_widget("SpyGameInterface/BackBtnPanel", 1.5)
        p.wait("back from the album", lambda f: s.in_room(f, "ClockCloseUp"), 20)

    def cut_scenes(self):
        """After the win: the lantern's cut-scene moved on by clicks to its key frames, the Flash film to
        its end, and the keeper's comic read page by page to its finish button."""
        p, s = self.p, self.s
        frame = p.wait("the completion effect", lambda f: not s.in_room(f, "EvidenceBox", 0.3), 30)
        self.milestone("case_complete", frame)
        frame = p.wait("the cut-scene", lambda f: self.letterbox(f), 60)
        self.no_panel_beside("the cut-scene", frame)
        self.milestone("cut_scene", frame)
        for _ in range(4):
            time.sleep(1.0)
            p.click(512, 384)
            frame = p.shot()
            self.no_panel_beside("the cut-scene's key frames and the film", frame)
            self.milestone("cut_scene_key_frame", frame)
        deadline = time.monotonic() + 90
        while True:
            # The comic's buttons fade out while the mouse rests: it moves over them now and then.
            p.move(*s.centre("Comics/next"))
            time.sleep(0.3)
            p.move(*s.centre("Comics/prev"))
            frame = p.shot()
            if self.button_shown(frame, "Comics/next"):
                break
            if time.monotonic() > deadline:
                raise Failure("the comic: not seen within 90 s")
            time.sleep(1.0)
        self.no_panel_beside("the comic", frame)
        self.milestone("comic", frame)
        for _ in range(2):
            self.click_widget("Comics/next", 2.0)
            frame = p.shot()
            self.no_panel_beside("the comic", frame)
            self.milestone("comic_page", frame)
        self.click_widget("Comics/finish", 1.0)

    def no_panel_beside(self, what, frame):
        """A clip, film or comic covers the whole window: the game panel down the left edge stays hidden."""
        if self.panel_shown(frame):
            raise Failure(f"{what}: the game panel shows beside it")

    @staticmethod
    def letterbox(frame):
        """The cut-scene's black strips at the top and the bottom of the screen, its sea between them. The
        finale before it is black there too, around its medal, with the panel beside it: the sea is looked
        for left of the medal's stars, not where the panel stands."""
        return all(max(frame.px(x, y)) < 8 for x in (300, 600, 900) for y in (4, 763)) and \
            all(max(frame.px(x, y)) > 8 for x, y in ((250, 300), (250, 480), (600, 384)))

    def button_shown(self, frame, path, image="Menu/dialog_button"):
        """A dialog button in its normal look: the top rows of its middle column."""
        x, y, w, h = self.s.rect(path)
        rows = self.s.m["images"][image]["rows"]
        return all(frame.near(x + w // 2, y + r, rows[r][:3], 30, 0) for r in range(4) if rows[r][3] > 200)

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

    def continue_saved(self, room):
        p, s = self.p, self.s
        p.wait("splash screen", lambda f: not f.black(), 30)
        p.click(512, 384)
        p.wait("main menu", lambda f: s.picture(f, "Menu/menu_back", 0, 0, share=0.5), 90)
        time.sleep(3.0)  # the intro's last fade
        self.click_widget("MainMenu/Play", 0.8)
        frame = p.wait("the saved room", lambda f: self.panel_shown(f) and s.in_room(f, room), 60)
        self.milestone("continued", frame)

    # ---- the Harbour ----

    def solve(self, room):
        """The panel's Solve, confirmed: the puzzle shows its win; a click in the room leaves it."""
        p, s = self.p, self.s
        self.clear()
        self.click_widget("SpyGameInterface/Solve", 1.0)
        self.dialog("DialogYesNo", "DialogYesNo/Yes")
        time.sleep(2.0)
        self.milestone(f"{room}_solved", self.clear())
        p.click(600, 300)
        time.sleep(1.0)

    def won(self, name, start, puzzle, budget=30):
        """A puzzle won by play: the panel's Solve, seen in the frame at the puzzle's start, gone (the
        manifest's puzzle gives the room's colour where it stood); the won puzzle kept as a milestone; then
        a click at the point where the mouse rests leaves it."""
        p, s = self.p, self.s
        if s.shows(start, puzzle["solve_gone"]):
            raise Failure(f"{name}: Solve was not seen on the panel at the puzzle's start")
        frame = self.await_(f"{name}: the win, Solve gone", lambda f: s.shows(f, puzzle["solve_gone"]), budget)
        self.milestone(name, frame)
        # Tips closed, a message left. The puzzle is left by a click where the mouse rests, unless the
        # inspector's word is seen coming up (the jingle ended and left it): a player then reads the word.
        # A click landing on the word as it comes in leaves it up.
        now = self.clear(messages=False)
        if now.difference_in(frame, s.rect("Message")) > 1.0:
            return
        p.click(*puzzle["rest"])
        time.sleep(1.0)

    def awaited_word(self, what, word):
        """A test of a frame: the message box shows the word; another word of the manifest is a fault."""
        def test(frame):
            if not self.message_shown(frame):
                return False
            seen = self.s.word(frame)
            if seen is not None and seen != word:
                raise Failure(f"{what}: the word {seen} came up, not {word}")
            return seen == word
        return test

    def step_done(self, name, word, budget=60):
        """The inspector's word as a step of the case ends (that it is done, what comes next): the next room
        waits for it. The word of that id seen (another word is a fault), kept, then closed by its close
        mark."""
        frame = self.p.wait(f"{name}: the word {word}", self.awaited_word(name, word), budget)
        self.milestone(name, frame)
        self.close_overlay(frame)

    def photo_kept(self, room, word, budget=60):
        """A photographing room's end: the photo on its paper, over the room, with the inspector's word under
        it; a few seconds later both are still there (the photo leaves only once the word is closed). Then
        the word is closed by its close mark."""
        p, s = self.p, self.s
        said = self.awaited_word(room, word)
        shown = lambda f: said(f) and not s.in_room(f, room, 0.5)  # noqa: E731
        frame = p.wait(f"{room}: the photo with the word that it is done", shown, budget)
        self.milestone(f"{room}_photo", frame)
        time.sleep(4.0)
        frame = p.shot()
        if not shown(frame):
            raise Failure(f"{room}: the photo or the word left by itself")
        self.close_overlay(frame)

    def taken_at_once(self, room, name, budget=3.0):
        """A room that has just come up takes the player's first click: the object clicked as soon as the
        room shows is gone within a few seconds, the room's picture seen where it lay (as search() tells
        an object gone), nothing having opened over it."""
        entry = self.s.room(room)["objects"][name]
        x, y = entry["click"]
        self.p.click(x, y)
        self.p.move(x, max(y - 200, 20))  # the cursor, drawn where the mouse rests, away from the point
        self.p.wait(f"{room}: {name} taken by the first click as the room shows",
                    lambda f: f.near(*entry["click"], entry["under"], 16, 0), budget)

    def enter(self, room, budget=60):
        p, s = self.p, self.s
        frame = self.await_(f"the room {room}", lambda f: s.in_room(f, room, 0.5), budget)
        if not (self.previous and s.in_room(self.previous, room, 0.5)):
            self.milestone(room, frame)
        return frame

    def harbour(self):
        p, s = self.p, self.s
        self.snapshot("harbour")
        self.clear()
        self.idle_tip("Gallery")
        self.search("Gallery", until_word="harbour_gallery_done")
        self.step_done("harbour_gallery_searched", "harbour_gallery_done")
        self.enter("Bakery")
        bakery.play(self)
        self.step_done("cake_word", "harbour_cake_done")
        self.enter("FlowerStall")
        flower_stall.play(self)
        self.step_done("bouquet_word", "harbour_bouquet_done")
        self.enter("Quay")
        self.taken_at_once("Quay", "Crate")
        self.search("Quay", until_word="harbour_quay_done")
        self.photo_kept("Quay", "harbour_quay_done")
        self.enter("SnowyPier", 90)
        self.search("SnowyPier", until_word="harbour_pier_done")
        self.photo_kept("SnowyPier", "harbour_pier_done")
        self.enter("Darkroom", 90)
        darkroom.play(self)
        self.enter("Banquet", 90)
        banquet.play(self)

    def finish(self):
        """The finale, the credits ended by a click, the records with the run's time, then Exit."""
        p, s = self.p, self.s
        self.running()
        frame = p.wait("the end of the game", lambda f: not self.panel_shown(f), 120)
        self.milestone("game_end", frame)
        time.sleep(10.0)  # the finale's effect
        credits = records = False
        deadline = time.monotonic() + 180
        while True:
            self.running()
            frame = p.shot()
            if s.framed(frame, "RecordsTableList/records_list"):
                if not records:
                    self.milestone("records", frame)
                records = True
                self.click_widget("RecordsTableList/records_list/close", 1.5)
            elif s.framed(frame, "StartNewGame"):
                self.milestone("play_again", frame)  # every case solved: another game is offered
                self.click_widget("StartNewGame/No", 1.5)
            elif s.picture(frame, "Menu/menu_back", 0, 0, share=0.5) and not s.framed(frame, "MainMenuYesNo"):
                break
            elif not frame.black():
                if not credits:
                    self.milestone("credits", frame)
                credits = True
                time.sleep(2.0)
                p.click(512, 384)
                time.sleep(1.0)
            if time.monotonic() > deadline:
                raise Failure("the credits and the records did not lead back to the menu")
        if not credits:
            raise Failure("the credits were not seen")
        self.milestone("menu_at_the_end", frame)
        if not records:
            self.click_widget("MainMenu/RecordsTable", 1.5)
            frame = p.wait("the records", lambda f: s.framed(f, "RecordsTableList/records_list"), 10)
            self.milestone("records", frame)
            self.click_widget("RecordsTableList/records_list/close", 1.5)
        time.sleep(1.0)
        self.click_widget("MainMenu/Exit", 1.5)
        frame = p.shot() if self.game.poll() is None else None
        if frame is not None and s.framed(frame, "MainMenuYesNo"):
            self.milestone("exit_question", frame)
            self.click_widget("MainMenuYesNo/Yes", 1.0)
