"""The bakery's cake, decorated as a player who looks at the sample does: first the sample is seen to show
every true decoration in its colour; then tool by tool, where a true decoration names a colour its swatch
first, then the decoration on the tool's panel, then the tier. Each click is followed by a look that it
took; the mouse then rests on a bare spot so that it hides nothing."""
from player import Failure


def act(story, what, at, probes, rest):
    """A click once nothing stands over the room, then the probes seen."""
    story.clear()
    return story.click_seen(what, at, lambda f: all(story.s.shows(f, probe) for probe in probes), rest)


def play(story):
    cake = story.s.m["puzzles"]["Bakery"]
    steps, rest = cake["steps"], cake["rest"]
    if not steps:
        raise Failure("the bakery: the manifest has no true decorations")
    start = story.clear()
    for step in steps:
        if not story.s.shows(start, step["in_sample"]):
            raise Failure(f"the cake: the sample does not show {step['variant']} where and as the manifest has it")
    for n, step in enumerate(steps, 1):
        what = f"the cake, {step['variant']}"
        if "swatch" in step:
            swatch = step["swatch"]
            act(story, f"{what}: the swatch {swatch['name']} chosen", swatch["click"],
                [swatch["frame"], swatch["tinted"]], rest)
        decoration = step["decoration"]
        act(story, f"{what}: the decoration {decoration['name']} chosen", decoration["click"],
            [decoration["mark"]], rest)
        frame = act(story, f"{what}: on the tier {step['tier']}", step["tier_click"], [step["on_tier"]], rest)
        if "tool_done" in step:
            frame = story.await_(f"{what}: the tool {step['tool']} done", lambda f: story.s.shows(f, step["tool_done"]),
                                 20)
        if n == len(steps) // 2:
            story.milestone("cake_half_done", frame)
    story.won("cake_done", start, cake)
