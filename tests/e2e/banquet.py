"""The banquet."""


def play(story):
    story.dialog("DrevikOrganInstr", "DrevikOrganInstr/Begin")
    story.solve("Banquet")
