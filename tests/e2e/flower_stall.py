"""The flower stall's bouquet: each right flower found in the garden by its colour (the flowers stand on
random stems), taken with a click, carried to its place in the vase and put there with a click, as the
stall takes a flower: it hangs on the mouse between the two clicks, so a press held and let go over its
place would not put it down. Each move is followed by a look that it took."""
from player import Failure


def find(frame, rect, rgb):
    """The points of the rectangle, every third pixel, that show the colour."""
    return frame.find(rect, [rgb], 20, 3)


def centre(hits):
    """The middle of the points: a blossom's heart, its petals lying round it."""
    return sum(x for x, _ in hits) // len(hits), sum(y for _, y in hits) // len(hits)


def play(story):
    s = story.s
    stall = s.m["puzzles"]["FlowerStall"]
    garden, rest = stall["garden"], stall["rest"]
    if not stall["flowers"]:
        raise Failure("the flower stall: the manifest has no right flowers")
    start = story.clear()
    story.milestone("flower_garden", start)
    for flower in stall["flowers"]:
        what = f"the bouquet, {flower['name']}"
        w, h = flower["size"]
        least = w * h // 90  # a tenth of the blossom, sampled every third pixel both ways
        frame = story.clear()
        hits = find(frame, garden, flower["rgb"])
        if len(hits) < least:
            raise Failure(f"{what}: not found in the garden by its colour")
        x, y, slot_w, slot_h = flower["slot"]
        at = x + slot_w // 2, y + slot_h // 2
        story.click_seen(f"{what}: taken from the garden and carried to its place", centre(hits),
                         lambda f: len(find(f, garden, flower["rgb"])) < least and
                         len(find(f, flower["slot"], flower["rgb"])) >= least, at)
        story.click_seen(f"{what}: put on its place", at,
                         lambda f: s.shows(f, flower["petal"]) and s.shows(f, flower["stem"]), rest)
    story.won("bouquet_done", start, stall)
