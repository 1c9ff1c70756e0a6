"""The banquet: the instructions read and begun, the host's walk to the first guest watched until the second
instructions, the host steered by clicks at free cells of the hall (found again by his colour each time he
stops, the guest by hers one cell behind him), the first guest brought to her chair where she sits down,
then the second guest fetched from her seat by the first table and brought to her chair: she sits as the
host stands on it, and the banquet's end is said, with its points, before the finale. The patrols walk at
random: a troublemaker may stop the host on his way and send him back, or the man away take the first
guest home, which the run accepts when it sees them at work."""
import math
import time

from player import Failure

DIALOG = "DrevikOrganInstr"
DONE_WORD = "banquet_done"


class Hall:
    """The hall's grid on the screen and what stands on it, found by colour."""

    def __init__(self, screen):
        self.puzzle = screen.m["puzzles"]["Banquet"]
        self.cell = self.puzzle["cell"]
        self.origin = screen.room("Banquet")["offset"]
        x0, y0 = self.origin
        w, h = screen.room("Banquet")["size"]
        # The part of the hall in sight: right of the game panel, above the legend (whose figures show the
        # walkers' colours).
        left = screen.m["images"]["GamePanel/panel_wood"]["size"][0]
        sw, sh = screen.m["screen"]
        c0, r0, c1, r1 = self.puzzle["hall"]
        hx0, hy0 = x0 + c0 * self.cell, y0 + r0 * self.cell
        hx1, hy1 = x0 + (c1 + 1) * self.cell, y0 + (r1 + 1) * self.cell
        self.sight = (max(hx0, left, 0), max(hy0, 0), min(hx1, x0 + w, sw), min(hy1, y0 + h, sh))

    def point(self, cell):
        """The screen point of a cell's middle."""
        return (int(self.origin[0] + (cell[0] + 0.5) * self.cell),
                int(self.origin[1] + (cell[1] + 0.5) * self.cell))

    def cell_at(self, at):
        return (int((at[0] - self.origin[0]) // self.cell), int((at[1] - self.origin[1]) // self.cell))

    def spots(self, frame, colours, tolerance=14, step=3, near=None, radius=None):
        """The points of the frame (every step pixels, within radius of near when given) showing one of the
        colours."""
        x0, y0, x1, y1 = self.sight
        if near is not None:
            x0, y0 = max(x0, near[0] - radius), max(y0, near[1] - radius)
            x1, y1 = min(x1, near[0] + radius + 1), min(y1, near[1] + radius + 1)
        return frame.find((x0, y0, x1 - x0, y1 - y0), colours, tolerance, step)

    def host(self, frame):
        """The middle of the host's body: the centre of the points of his colours around their median, or
        None when too few show (he is hidden)."""
        points = self.spots(frame, self.puzzle["host"])
        if len(points) < 12:
            return None
        mx = sorted(p[0] for p in points)[len(points) // 2]
        my = sorted(p[1] for p in points)[len(points) // 2]
        body = [p for p in points if abs(p[0] - mx) <= self.cell and abs(p[1] - my) <= self.cell]
        if len(body) < 12:
            return None
        return (sum(p[0] for p in body) / len(body), sum(p[1] for p in body) / len(body))

    def patrol_near(self, frame, at, cells=3):
        """A troublemaker or the man away within a few cells of the point."""
        near = (int(at[0]), int(at[1]))
        return len(self.spots(frame, self.puzzle["patrols"], 10, 2, near, cells * self.cell)) >= 12

    def guest_on(self, frame, cell, colours=None):
        """The guest's colours (the first guest's unless given) over most of the middle of the cell."""
        colours = colours or self.puzzle["guest"]
        return len(self.spots(frame, colours, 14, 2, self.point(cell), self.cell // 4)) >= 12

    def glowing(self, frame, glow=None):
        """The guest's place (the first guest's unless given) shows its glowing rim (along its left edge)."""
        glow = glow or self.puzzle["glow"]
        x, y, w, h = glow["rect"]
        rim = (self.origin[0] + x, self.origin[1] + y, 4, h)
        return len(frame.find(rim, [glow["colour"]], 20, 2)) >= 6

    def at_cell(self, at, cell, share=0.75):
        """The point lies within a share of a cell of the cell's middle."""
        x, y = self.point(cell)
        return at is not None and math.hypot(at[0] - x, at[1] - y) <= share * self.cell


def play(story):
    s = story.s
    hall = Hall(s)
    puzzle = hall.puzzle
    # MSG1 over the hall; the host waits at his start, left of it.
    frame = story.await_("the banquet's first instructions", lambda f: s.framed(f, DIALOG), 60)
    at = hall.host(frame)
    if not hall.at_cell(at, puzzle["start"]):
        raise Failure(f"banquet: the host is not at his start {puzzle['start']} but at {at}")
    story.dialog(DIALOG, DIALOG + "/Begin")
    opening_walk(story, hall, frame)
    story.dialog(DIALOG, DIALOG + "/Continue")
    pushed = False
    for cell in puzzle["targets"]:
        pushed = steer(story, hall, cell, pushed)
    seat(story, hall)
    second_guest(story, hall)


def opening_walk(story, hall, msg1):
    """The host walks to the first guest by himself; watched until he stands by her and MSG2 shows."""
    s = story.s
    puzzle = hall.puzzle
    track = []

    def msg2(frame):
        if s.framed(frame, DIALOG) and frame.difference_in(msg1, s.rect(DIALOG + "/text")) > 1.0:
            return True
        at = hall.host(frame)
        if at and not hall.at_cell(at, puzzle["start"], 0.5) and not hall.at_cell(at, puzzle["meet"], 0.5):
            if not track:
                story.milestone("banquet_host_walks", frame)
            track.append(at)
        return False

    frame = story.await_("the host by the first guest, the second instructions", msg2, 90)
    at = hall.host(frame)
    if not hall.at_cell(at, puzzle["meet"]):
        raise Failure(f"banquet: at the second instructions the host is at {at}, not by the first guest "
                      f"at {hall.point(puzzle['meet'])}")
    print(f"banquet: the host walked to the first guest, seen on the way {len(track)} times", flush=True)


def steer(story, hall, cell, pushed_before, budget=40, guest=None):
    """A click at a free cell; the host walks there. Returns whether a patrol pushed him back: then he
    stops elsewhere (and the first time the instructions tell so); his next click may come while the
    patrol is still at work, and is repeated. guest: the colours of the guest he leads (the first one's
    unless given); an empty list when he leads nobody."""
    p, s = story.p, story.s
    target = hall.point(cell)
    frame = story.clear()
    start = hall.host(frame)
    if start is None:
        raise Failure(f"banquet: the host is not in sight before the click at {cell}")
    clicks = 0
    pushed = False
    deadline = time.monotonic() + budget
    last, still_since, moved = start, None, False
    while True:
        if time.monotonic() > deadline:
            raise Failure(f"banquet: the host did not walk to {cell} (last seen at {last}, {clicks} clicks)")
        if not moved and clicks < (3 if pushed_before or pushed else 1) and \
                (clicks == 0 or time.monotonic() - clicked > 4.0):
            p.click(*target)
            clicked = time.monotonic()
            clicks += 1
            # The mouse leaves the cell, or the cursor would cover him there.
            p.move(hall.sight[2] - 8, hall.sight[1] + 8)
        time.sleep(0.3)
        story.running()
        frame = p.shot()
        if s.framed(frame, DIALOG):
            # MSG3: a troublemaker got to the guest and the host had to step back.
            story.dialog(DIALOG, DIALOG + "/Continue")
            pushed = True
            last, still_since = None, None
            continue
        if story.close_overlay(frame, 1.0):
            continue
        at = hall.host(frame)
        if at is None:
            last, still_since = None, None
        else:
            if math.hypot(at[0] - start[0], at[1] - start[1]) > hall.cell / 2:
                moved = True
            still = last is not None and math.hypot(at[0] - last[0], at[1] - last[1]) < 4
            still_since = (still_since or time.monotonic()) if still else None
            last = at
            if still and hall.at_cell(at, cell):
                story.milestone(f"banquet_host_at_{cell[0]}_{cell[1]}", frame)
                if guest != []:
                    follows(story, hall, cell, colours=guest)
                return pushed
            if still_since and time.monotonic() - still_since > 4.0 and moved:
                if pushed or hall.patrol_near(frame, at):
                    story.milestone(f"banquet_host_pushed_back_{cell[0]}_{cell[1]}", frame)
                    print(f"banquet: the host was stopped at {hall.cell_at(at)} on his way to {cell}", flush=True)
                    return True
                raise Failure(f"banquet: the host stopped at {hall.cell_at(at)}, not at {cell}, with no "
                              "troublemaker near")


def follows(story, hall, cell, budget=15, colours=None):
    """The guest one cell behind the host (right of him and below), unless a patrol is seen to have got to
    her: a troublemaker holding her up near that cell, or the man away with her back at her start."""
    behind = (cell[0] + 1, cell[1] + 1)
    home = (hall.puzzle["meet"][0] + 1, hall.puzzle["meet"][1] + 1)
    frame, deadline = story.p.last, time.monotonic() + budget
    while not hall.guest_on(frame, behind, colours):
        if hall.patrol_near(frame, hall.point(behind)) or \
                (hall.guest_on(frame, home, colours) and hall.patrol_near(frame, hall.point(home))):
            print(f"banquet: the guest is not behind the host at {cell}: a patrol got to her", flush=True)
            return
        if time.monotonic() > deadline:
            raise Failure(f"banquet: the guest is neither behind the host at {behind} nor back at her start "
                          f"{home}")
        time.sleep(0.5)
        frame = story.p.shot()


def seat(story, hall, budget=180):
    """The first guest brought onto her place: the host clicked to the seat cell, she one cell behind him.
    She sits down on her chair (maybe before he stops) and the next guest's instructions show, her place's
    glow gone; instructions while it still glows are those after a catch (the click is repeated once he
    stands again). Standing on the seat cell with no instructions, he has lost her to the doorman: he
    fetches her from her start."""
    p, s = story.p, story.s
    puzzle = hall.puzzle
    cell, meet = puzzle["seat"], puzzle["meet"]
    deadline = time.monotonic() + budget
    goal, clicked, last, still_since = cell, None, None, None
    while True:
        if time.monotonic() > deadline:
            raise Failure(f"banquet: the first guest was not brought to her chair from {cell} (host last at {last})")
        story.running()
        frame = p.shot()
        at = hall.host(frame)
        if s.framed(frame, DIALOG):
            if not hall.glowing(frame):
                story.milestone("banquet_guest_seated", frame)
                story.dialog(DIALOG, DIALOG + "/Continue")
                story.milestone("banquet_next_guest", story.clear())
                print("banquet: the first guest sat down on her chair", flush=True)
                return
            story.dialog(DIALOG, DIALOG + "/Continue")
            clicked, last, still_since = None, None, None
            continue
        if story.close_overlay(frame, 1.0):
            continue
        still = at is not None and last is not None and math.hypot(at[0] - last[0], at[1] - last[1]) < 4
        still_since = (still_since or time.monotonic()) if still else None
        last = at
        standing = still_since is not None and time.monotonic() - still_since > 3.0
        if goal == meet and standing and hall.at_cell(at, meet):
            goal, clicked = cell, None
        elif goal == cell and standing and hall.at_cell(at, cell):
            print("banquet: the host stands by the chair without the guest: he fetches her", flush=True)
            goal, clicked = meet, None
        if clicked is None or (standing and time.monotonic() - clicked > 4.0):
            p.click(*hall.point(goal))
            p.move(hall.sight[2] - 8, hall.sight[1] + 8)
            clicked, still_since = time.monotonic(), None
        time.sleep(0.3)


def second_guest(story, hall, budget=180):
    """The second guest, seated by the first table: the host sent to her (he leads nobody on the way, so
    nothing stops him), then down beside the tables to her place's row and onto her place, where she sits
    at once. The banquet's end is said in its word (DONE_WORD), while the hall and the panel still show,
    and the panel's score rises by the word's points; the finale comes only after it. Instructions on the
    way are those after a catch: the click is repeated once he stands again."""
    p, s = story.p, story.s
    second = hall.puzzle["second"]
    steer(story, hall, second["fetch"], False, guest=[])
    if not hall.glowing(story.clear(), second["glow"]):
        raise Failure("banquet: the second guest's place does not glow once the host has fetched her")
    steer(story, hall, second["via"], False, guest=second["guest"])
    before = s.score(story.clear())
    if before is None:
        raise Failure("banquet: the panel's score cannot be read before the second guest sits")
    points = s.m["words"][DONE_WORD]["points"]
    said = story.awaited_word("banquet", DONE_WORD)
    seat, deadline, clicked, last, still_since = second["seat"], time.monotonic() + budget, None, None, None
    while True:
        if time.monotonic() > deadline:
            raise Failure(f"banquet: the second guest was not brought to her chair at {seat} (host last at {last})")
        story.running()
        frame = p.shot()
        if said(frame):
            if not story.panel_shown(frame):
                raise Failure("banquet: the message at the end shows without the game's panel")
            if hall.glowing(frame, second["glow"]):
                raise Failure("banquet: a message shows while the second guest's place still glows")
            story.milestone("banquet_done", frame)
            after = s.score(frame)
            if after != before + points:
                raise Failure(f"banquet: the score went from {before} to {after} as the banquet's end was said, "
                              f"not up by its {points} points")
            print(f"banquet: the second guest sat down; the banquet's end is said before the finale, the score "
                  f"{before} + {points}", flush=True)
            story.clear()
            return
        if s.framed(frame, DIALOG):
            story.dialog(DIALOG, DIALOG + "/Continue")
            clicked, last, still_since = None, None, None
            continue
        if story.close_overlay(frame, 1.0, keep=DONE_WORD):
            continue
        at = hall.host(frame)
        still = at is not None and last is not None and math.hypot(at[0] - last[0], at[1] - last[1]) < 4
        still_since = (still_since or time.monotonic()) if still else None
        last = at
        standing = still_since is not None and time.monotonic() - still_since > 3.0
        if clicked is None or (standing and time.monotonic() - clicked > 4.0):
            p.click(*hall.point(seat))
            p.move(hall.sight[2] - 8, hall.sight[1] + 8)
            clicked, still_since = time.monotonic(), None
        time.sleep(0.3)
