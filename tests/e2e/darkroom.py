"""The darkroom's photos."""


def play(story):
    story.solve("Darkroom")
