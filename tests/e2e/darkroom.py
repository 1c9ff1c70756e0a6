"""The darkroom's photos, each as a player takes it: the viewfinder aimed at the task's scene and clicked
once it has settled there, the framing panel's Zoom in pressed as often as the task needs (the manifest
works it out from the task's checks), Snap, and the check answered Continue. The first photo that needs
zooming is first snapped without: its check offers Try again, with the tip on what a line left without
its tick wants, and is taken again. After the third photo the inspector's word on the prints, then the
Banquet."""
import time

from player import Failure

PANEL = "PhotoCroppingPanel"
CHECK = "PhotoAnalysing"


def play(story):
    tasks = story.s.m["puzzles"]["Darkroom"]["tasks"]
    start = story.clear()
    failed = False
    for task in tasks:
        if task["zoom_presses"] and not failed:
            shoot(story, task)
            too_far(story, task)
            failed = True
        shoot(story, task)
        zoom(story, task)
        check(story, task, start)
    completed(story, tasks, start)


def too_far(story, task, budget=10):
    """Snapped without zooming: the check offers Try again and no Continue, and the tip after a failed
    print opens beside it (kept as a milestone, then closed); Try again goes back to framing."""
    p, s = story.p, story.s
    name = task["name"]
    frame = press(story, f"{PANEL}/Snap", lambda f: s.framed(f, CHECK) and not s.framed(f, PANEL),
                  f"Snap did not bring the check of {name} taken too far")
    deadline = time.monotonic() + budget
    while not story.balloon(frame):
        if time.monotonic() > deadline:
            raise Failure(f"Darkroom: no tip after the check of {name} taken too far")
        time.sleep(0.3)
        frame = p.shot()
    if story.button_shown(frame, f"{CHECK}/Continue") or not story.button_shown(frame, f"{CHECK}/TryAgain"):
        raise Failure(f"Darkroom: the check of {name} taken too far does not offer Try again alone")
    story.milestone(f"darkroom_{name}_too_far", frame)
    story.clear()
    press(story, f"{CHECK}/TryAgain", lambda f: not s.framed(f, CHECK), f"Try again did not close the check of {name}")


def placed(frame, finder):
    """The viewfinder settled on its rectangle: its four corner brackets, drawn black just outside the
    window, stand where they do only once the finder has finished zooming in."""
    x, y, w, h = finder
    return all(frame.near(cx, cy, (0, 0, 0), 40, 1) for cx in (x - 5, x + w + 4) for cy in (y - 5, y + h + 4))


def aim(story, task, budget=60):
    """The mouse on the task's aim point until the finder has settled there (seen twice, so that it no
    longer moves), closing what opens over the room meanwhile; None when the framing panel already shows."""
    p, s = story.p, story.s
    x, y = task["aim"]
    p.move(x, y)
    deadline = time.monotonic() + budget
    seen = 0
    while True:
        if time.monotonic() > deadline:
            raise Failure(f"Darkroom: the viewfinder did not settle at {task['aim']} for {task['name']}")
        story.running()
        frame = p.shot()
        if s.framed(frame, PANEL):
            return None
        if story.close_overlay(frame, 1.0):
            p.move(x, y)  # the balloon's click moved the finder with the mouse
            seen = 0
            continue
        seen = seen + 1 if placed(frame, task["finder"]) else 0
        if seen == 2:
            return frame
        time.sleep(0.2)


def shoot(story, task):
    """The shot: a click on the settled finder, then the framing panel. A click the room did not take (a
    tip opened over it) leaves the finder waiting where it was, or the tip's closing moved it: it is
    aimed and clicked again."""
    p, s = story.p, story.s
    name = task["name"]
    for attempt in range(4):
        frame = aim(story, task)
        if frame is None:
            break
        if attempt == 0:
            story.milestone(f"darkroom_{name}_aimed", frame)
        p.click(*task["aim"])
        time.sleep(1.0)
        still = 0
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            story.running()
            frame = p.shot()
            if s.framed(frame, PANEL) or story.close_overlay(frame, 1.0):
                break
            still = still + 1 if placed(frame, task["finder"]) else 0
            if still == 3:
                break
            time.sleep(0.3)
        if s.framed(frame, PANEL):
            break
    else:
        raise Failure(f"Darkroom: the viewfinder took no click for {name}")
    story.milestone(f"darkroom_{name}_framing", story.clear())


def press(story, path, done, what, retry=5.0, tries=4):
    """A button of the photo dialogs clicked until done(frame) shows its effect. A tip opening just as
    the click comes takes it (the tip's window lies over the whole screen) and is closed by the wait; a
    click without effect after retry seconds is given again."""
    for _ in range(tries):
        story.click_widget(path, 0.3)
        again = time.monotonic() + retry
        while time.monotonic() < again:
            story.running()
            frame = story.p.shot()
            if done(frame):
                return frame
            story.close_overlay(frame, 1.0)
            time.sleep(0.2)
    raise Failure(f"Darkroom: {what}")


def zoom(story, task):
    """Zoom in pressed the number of times the task needs, each press seen in the panel's photo before
    the next (the photo changed, then held still for a second look: a balloon fading in over it is no
    press); then the zoomed photo shows the scene items where the manifest places them."""
    s = story.s
    name = task["name"]
    area = s.rect(f"{PANEL}/PhotoArea")
    frame = story.clear()
    for n in range(task["zoom_presses"]):
        frame = press(story, f"{PANEL}/ZoomIn", changed(story, frame, area),
                      f"press {n + 1} of Zoom in did not change the photo of {name}")
    frame = story.clear()
    wrong = [probe for probe in task["probes"] if not frame.near(*probe["at"], probe["rgb"], 40, 1)]
    if wrong:
        raise Failure(f"Darkroom: the framing panel's photo of {name} is not framed as planned at {wrong}")
    if task["zoom_presses"]:
        story.milestone(f"darkroom_{name}_zoomed", frame)


def changed(story, before, area):
    """A test of frames: the rectangle differs from before, with nothing over the screen, and the same
    in two looks in a row (so that it has finished changing)."""
    last = []

    def test(frame):
        if frame.difference_in(before, area) == 0 or story.balloon(frame) or story.message_shown(frame):
            last.clear()
            return False
        settled = bool(last) and frame.difference_in(last[0], area) == 0
        last[:] = [frame]
        return settled
    return test


def check(story, task, start):
    """Snap, the check with its Continue (a photo that meets every check), Continue; the task's icon then
    holds the photo."""
    s = story.s
    name = task["name"]
    press(story, f"{PANEL}/Snap", lambda f: s.framed(f, CHECK) and not s.framed(f, PANEL),
          f"Snap did not bring the check of {name}")
    frame = story.clear()
    if not s.framed(frame, CHECK):
        raise Failure(f"Darkroom: the check of {name} closed by itself")
    if not story.button_shown(frame, f"{CHECK}/Continue"):
        raise Failure(f"Darkroom: the check of {name} offers no Continue")
    story.milestone(f"darkroom_{name}_check", frame)
    frame = press(story, f"{CHECK}/Continue", lambda f: not s.framed(f, CHECK),
                  f"Continue did not close the check of {name}")
    icon_filled(story, frame, start, task)


def icon_filled(story, frame, start, task):
    """The task's icon below the print holds the photo: its upper part (a message at the bottom of the
    screen may hide the rest) differs from the empty frame the room began with."""
    x, y, w, h = task["icon"]
    top = story.s.rect("Message")[1]
    if frame.difference_in(start, [x, y, w, min(h, top - y)]) < 8:
        raise Failure(f"Darkroom: the icon of {task['name']} does not show its photo")


def completed(story, tasks, start):
    """The inspector's word on the prints over the darkroom with its three icons filled; closed, the
    Banquet follows (the story waits for it)."""
    p = story.p
    deadline = time.monotonic() + 60
    while True:
        story.running()
        frame = p.shot()
        if story.message_shown(frame):
            break
        story.close_overlay(frame, 1.0)
        if time.monotonic() > deadline:
            raise Failure("Darkroom: no message after the third photo")
        time.sleep(0.3)
    if not story.s.in_room(frame, "Darkroom", 0.5):
        raise Failure("Darkroom: the message after the third photo is not over the darkroom")
    for task in tasks:
        icon_filled(story, frame, start, task)
    story.milestone("darkroom_completed", frame)
    story.clear()
