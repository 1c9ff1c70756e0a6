"""The bakery's cake."""


def play(story):
    story.solve("Bakery")
