"""The flower stall's bouquet."""


def play(story):
    story.solve("FlowerStall")
