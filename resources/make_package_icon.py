#!/usr/bin/env python3
"""Draws the "package" icon, a taped cardboard parcel seen from above at an angle, and writes
it as package_16.xpm, package_32.xpm and package_48.xpm beside this script.

The drawing is made of flat polygons in a unit square; each pixel takes the colour of the
polygon that covers most of it (sampled on a 4x4 grid), the rest stays transparent ("None"),
and opaque pixels at the edge of the shape get the outline colour. Run it again after changing
the drawing; the images are committed, so the build does not need Python.
"""

import os

# Corners of the parcel in unit coordinates (x to the right, y downwards).
TOP = (0.50, 0.06)        # far corner of the lid
RIGHT = (0.96, 0.27)      # right corner of the lid
NEAR = (0.50, 0.48)       # near corner of the lid, top of the front edge
LEFT = (0.04, 0.27)       # left corner of the lid
RIGHT_LOW = (0.96, 0.74)  # bottom of the right edge
NEAR_LOW = (0.50, 0.96)   # bottom of the front edge
LEFT_LOW = (0.04, 0.74)   # bottom of the left edge

TAPE_HALF_WIDTH = 0.07


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def offset(p, dx, dy):
    return (p[0] + dx, p[1] + dy)


def tape_polygons():
    """The tape runs over the lid from the middle of its left-far edge to the middle of its
    right-near edge, then straight down the right side."""
    start = lerp(LEFT, TOP, 0.5)
    bend = lerp(NEAR, RIGHT, 0.5)
    end = lerp(NEAR_LOW, RIGHT_LOW, 0.5)
    # Each strip is widened along the lid edge that it crosses: the lid part along the
    # left-far edge, the side part along the right-near edge.
    def unit(a, b, scale):
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = (dx * dx + dy * dy) ** 0.5
        return dx / length * scale, dy / length * scale
    ax, ay = unit(LEFT, TOP, TAPE_HALF_WIDTH * 1.4)
    bx, by = unit(NEAR, RIGHT, TAPE_HALF_WIDTH * 1.4)
    lid_tape = [offset(start, -ax, -ay), offset(start, ax, ay),
                offset(bend, bx, by), offset(bend, -bx, -by)]
    side_tape = [offset(bend, -bx, -by), offset(bend, bx, by),
                 offset(end, bx, by), offset(end, -bx, -by)]
    return lid_tape, side_tape


LID_TAPE, SIDE_TAPE = tape_polygons()

# Drawn in this order; a later polygon covers an earlier one.
LAYERS = [
    ("lid", [TOP, RIGHT, NEAR, LEFT]),
    ("left", [LEFT, NEAR, NEAR_LOW, LEFT_LOW]),
    ("right", [NEAR, RIGHT, RIGHT_LOW, NEAR_LOW]),
    ("lid_tape", LID_TAPE),
    ("side_tape", SIDE_TAPE),
]

COLOURS = {
    "outline": "#5A3A17",
    "lid": "#E8C48A",
    "left": "#C99A5B",
    "right": "#A97A40",
    "lid_tape": "#F4E6C4",
    "side_tape": "#D8C59A",
}

SYMBOLS = {"none": " ", "outline": "#", "lid": "o", "left": "l", "right": "r",
           "lid_tape": "t", "side_tape": "s"}


def inside(point, polygon):
    x, y = point
    result = False
    count = len(polygon)
    for i in range(count):
        x1, y1 = polygon[i]
        x2, y2 = polygon[(i + 1) % count]
        if (y1 > y) != (y2 > y):
            if x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                result = not result
    return result


def paint(size):
    """Returns rows of colour names, "none" for transparent pixels."""
    grid = 4
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            votes = {}
            for sy in range(grid):
                for sx in range(grid):
                    point = ((px + (sx + 0.5) / grid) / size, (py + (sy + 0.5) / grid) / size)
                    name = "none"
                    for layer, polygon in LAYERS:
                        if inside(point, polygon):
                            name = layer
                    votes[name] = votes.get(name, 0) + 1
            covered = grid * grid - votes.get("none", 0)
            if covered * 2 < grid * grid:
                row.append("none")
            else:
                votes.pop("none", None)
                row.append(max(votes, key=votes.get))
        rows.append(row)
    return outline(rows, size)


def outline(rows, size):
    """Opaque pixels next to a transparent one (or to the image edge) become the outline, and
    so do the pixels where the lid meets the sides and where the two sides meet, so that the
    parcel keeps its shape at 16x16."""
    def opaque(x, y):
        return 0 <= x < size and 0 <= y < size and rows[y][x] != "none"

    result = [row[:] for row in rows]
    for y in range(size):
        for x in range(size):
            if rows[y][x] == "none":
                continue
            if not all(opaque(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                result[y][x] = "outline"
    # The lid's near edges: a side pixel right below a lid pixel.
    lid = ("lid", "lid_tape")
    for y in range(1, size):
        for x in range(size):
            if rows[y][x] not in lid and rows[y][x] != "none" and rows[y - 1][x] in lid:
                result[y][x] = "outline"
    # The front edge: the column where the left side meets the right side, below the lid.
    near_x = min(size - 1, int(NEAR[0] * size))
    for y in range(size):
        if rows[y][near_x] == "left" and near_x + 1 < size and rows[y][near_x + 1] == "right":
            result[y][near_x] = "outline"
        elif rows[y][near_x] == "right" and near_x > 0 and rows[y][near_x - 1] == "left":
            result[y][near_x] = "outline"
    return result


def xpm(size):
    rows = paint(size)
    used = ["none"] + [name for name in COLOURS if any(name in row for row in rows)]
    name = "package_%d_xpm" % size
    lines = ["/* XPM */", "static const char* const %s[] = {" % name,
             '"%d %d %d 1",' % (size, size, len(used))]
    for colour in used:
        value = "None" if colour == "none" else COLOURS[colour]
        lines.append('"%s c %s",' % (SYMBOLS[colour], value))
    body = ['"%s"' % "".join(SYMBOLS[c] for c in row) for row in rows]
    lines.append(",\n".join(body))
    lines.append("};")
    return "\n".join(lines) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for size in (16, 32, 48):
        with open(os.path.join(here, "package_%d.xpm" % size), "w", encoding="ascii") as out:
            out.write(xpm(size))


if __name__ == "__main__":
    main()
