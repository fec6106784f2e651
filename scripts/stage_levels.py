"""The courses of the three stages: layouts, obstacles, the levels in order, and each stage's look.

scripts/make-stages imports this and writes the scenes; nothing here writes files. A level is a
list of parts, each a `Part` of what must be cleared (boxes, diamonds) and what stands apart
(blocks and pedestals). Positions in a part are course positions: x across the course
from its middle line, y up from a resting box's centre, z along the course as the world counts
it (the muzzle stands at z 15.2 when a level starts).
"""
from dataclasses import dataclass, field

# The course runs along +z around x = 5: the shooter body stands at (5, 1.2, 14).
COURSE_X = 5.0
CAMERA_START = [COURSE_X, 5.0, 8.0]
MUZZLE_LEAD = 7.2  # the muzzle stands 1.2 ahead of the body
FLOOR_START = -4.0
FLOOR_WIDTH = 12.0
# A level's floor ends a little behind its farthest box, so what is knocked far ahead drops
# straight off the end into the catch zone instead of lying out of reach.
FLOOR_MARGIN = 2.5
BOX_CENTRE = 0.5   # a box resting on the floor

# Rigidbody constraint bits, as the physics layer numbers them (checked against it by a test).
FREEZE_POSITION_X, FREEZE_POSITION_Y, FREEZE_POSITION_Z = 1 << 0, 1 << 1, 1 << 2
FREEZE_ROTATION_X, FREEZE_ROTATION_Y, FREEZE_ROTATION_Z = 1 << 3, 1 << 4, 1 << 5
FREEZE_ROTATION = FREEZE_ROTATION_X | FREEZE_ROTATION_Y | FREEZE_ROTATION_Z


@dataclass
class Part:
    """Some of a level: `boxes` go into the box container (what must be cleared), `apart` beside it."""
    boxes: list = field(default_factory=list)
    apart: list = field(default_factory=list)


# --- single objects --------------------------------------------------------------------------

def box(x, z, damage, y=0.0, extra=()):
    # Each damage class has a crate of its own colour with its number on it (scripts/make-textures).
    return {"template": "Prefabs/Box", "name": "Box", "tag": f"Death_{damage}", "position": [x, y, z],
            "components": [{"type": "MeshRenderer", "texture": f"crate_{damage}.png"}, *extra]}


def diamond(x, z, y=0.0):
    return {"template": "Prefabs/Diamond", "name": "Diamond", "position": [x, y - 0.2, z]}


def block(x, z):
    # The block is 0.8 high: its centre stands 0.1 lower than a box's.
    return {"template": "Prefabs/Block", "name": "Block", "position": [x, -0.1, z]}


# --- layouts ---------------------------------------------------------------------------------

def cycle(damages, i):
    return damages[i % len(damages)]


def wall(first_z, columns, rows, damages, spacing=1.05, x=0.0):
    """Boxes standing in a wall across the course, front row first."""
    boxes = []
    for r in range(rows):
        for c in range(columns):
            across = x + (c - (columns - 1) / 2) * spacing
            boxes.append(box(across, first_z + r * spacing, cycle(damages, r * columns + c)))
    return Part(boxes)


def tower(x, z, height, damages):
    """Boxes stacked on one another: the shot takes the bottom one and the rest come down."""
    return Part([box(x, z, cycle(damages, level), y=level * 1.0) for level in range(height)])


def pyramid(z, base, damages, x=0.0):
    """Rows of boxes, each one shorter and resting on the gaps of the one below."""
    boxes = []
    for level in range(base):
        width = base - level
        for c in range(width):
            across = x + (c - (width - 1) / 2) * 1.02
            boxes.append(box(across, z, cycle(damages, len(boxes)), y=level * 1.0))
    return Part(boxes)


def on_blocks(z, xs, damages):
    """Each box raised on a steel block, into the middle of the line of fire."""
    return Part([box(x, z, cycle(damages, i), y=0.8) for i, x in enumerate(xs)], [block(x, z) for x in xs])


def behind_blocks(z, xs, damages, gap=1.4):
    """Boxes sheltered by a row of blocks in front of them: the blocks must be knocked aside first."""
    return Part([box(x, z + gap, cycle(damages, i)) for i, x in enumerate(xs)], [block(x, z) for x in xs])


def diamonds(*places):
    """Diamonds on steel pedestals, up in the line of fire (a pickup on the floor is too low to hit)."""
    return Part([diamond(x, z, y=0.8) for x, z in places], [block(x, z) for x, z in places])


def blocks(*places):
    return Part([], [block(x, z) for x, z in places])


# --- levels ----------------------------------------------------------------------------------

def numbered(objects, word):
    for i, o in enumerate(objects):
        o["name"] = f"{word} {i}" if o.get("name") in (None, word) else o["name"]
    return objects


def farthest_z(objects):
    return max((o["position"][2] for o in objects if "position" in o), default=0.0)


def floor(end_z, theme):
    length = end_z - FLOOR_START
    centre = FLOOR_START + length / 2
    trim = {"type": "MeshRenderer", "color": list(theme["trim"])}
    return {"name": "Course", "children": [
        {"name": "Floor", "tag": "Floor", "position": [COURSE_X, -0.5, centre], "scale": [FLOOR_WIDTH, 1, length],
         "components": [{"type": "BoxCollider"}, {"type": "MeshFilter", "mesh": "Box"},
                        {"type": "MeshRenderer", "color": list(theme["floor"])}]},
        # The edges and the end of the floor in a lighter colour, so the drop shows from afar.
        *[{"name": f"Edge {side}", "position": [COURSE_X + side * (FLOOR_WIDTH / 2 - 0.15), 0.02, centre],
           "scale": [0.3, 0.06, length], "components": [{"type": "MeshFilter", "mesh": "Box"}, trim]}
          for side in (-1, 1)],
        {"name": "End", "position": [COURSE_X, 0.02, end_z - 0.15], "scale": [FLOOR_WIDTH, 0.06, 0.3],
         "components": [{"type": "MeshFilter", "mesh": "Box"}, trim]},
    ]}


def level(n, theme, *parts):
    """Child 0 holds what must be cleared, child 1 what stands apart, child 2 the level's floor."""
    boxes = numbered([o for p in parts for o in p.boxes], "Box")
    apart = [o for p in parts for o in p.apart]
    course_origin = [COURSE_X, BOX_CENTRE, 0]
    o = {"name": str(n), "children": [
        {"name": "Boxes", "position": course_origin, "children": boxes},
        {"name": "Obstacles", "position": course_origin, "children": apart},
        floor(farthest_z(boxes + apart) + FLOOR_MARGIN, theme),
    ]}
    if n == 0:
        o["tag"] = "activelevel"
    else:
        o["active"] = False
    return o


# --- scenery ---------------------------------------------------------------------------------

def decor(name, mesh, position, scale, color, rotation=(0, 0, 0)):
    """Something to look at, without a collider: shots and boxes pass it by."""
    return {"name": name, "position": list(position), "rotation": list(rotation), "scale": list(scale),
            "components": [{"type": "MeshFilter", "mesh": mesh}, {"type": "MeshRenderer", "color": list(color)}]}


def island(name, x, y, z, size, theme):
    """A floating rock with things growing on it."""
    rock, top, grow = theme["rock"], theme["ground"], theme["growth"]
    parts = [decor("Rock", "Cylinder", (0, -size * 0.45, 0), (size, size * 0.9, size), rock),
             decor("Top", "Cylinder", (0, 0.05, 0), (size * 1.05, 0.3, size * 1.05), top)]
    for i, (dx, dz) in enumerate([(-0.25, 0.1), (0.2, -0.2), (0.05, 0.3)]):
        h = size * (0.5 + 0.15 * i)
        parts.append(decor(f"Growth {i}", theme["growth_mesh"], (dx * size, h / 2 + 0.2, dz * size),
                           (size * 0.28, h, size * 0.28), grow))
    return {"name": name, "position": [x, y, z], "children": parts}


def scenery(theme):
    places = theme["islands"]
    return {"name": "Scenery", "children": [island(f"Island {i}", *p, theme) for i, p in enumerate(places)] + [
        decor(f"Pillar {i}", "Cylinder", (COURSE_X + side * 4, -14, z), (2.2, 28, 2.2), theme["rock"])
        for i, (side, z) in enumerate([(-1, 12), (1, 30), (-1, 48)])]}


# --- the stages ------------------------------------------------------------------------------

# Each stage its own sky, sun, floor and scenery: a clear noon over green islands, a warm evening
# over desert rocks, a cold night over ice.
THEMES = {
    "stage0": {
        "sun_rotation": (50, -30, 0),
        "light": {"color": (1.0, 0.97, 0.9), "ambient": (0.5, 0.55, 0.66), "skyTop": (0.22, 0.52, 0.95),
                  "skyHorizon": (0.78, 0.9, 1.0), "fogStart": 70, "fogEnd": 230},
        "floor": (0.38, 0.45, 0.6, 1), "trim": (0.9, 0.93, 1.0, 1),
        "rock": (0.55, 0.5, 0.46, 1), "ground": (0.36, 0.72, 0.34, 1), "growth": (0.2, 0.55, 0.25, 1),
        "growth_mesh": "Prism",
        "islands": [(-9, -3, 30, 5), (21, -5, 44, 7), (-14, 2, 70, 8), (24, 4, 90, 9), (0, -12, 110, 10)],
    },
    "stage1": {
        "sun_rotation": (32, 35, 0),
        "light": {"color": (1.0, 0.84, 0.68), "ambient": (0.56, 0.46, 0.58), "skyTop": (0.3, 0.26, 0.66),
                  "skyHorizon": (1.0, 0.7, 0.52), "fogStart": 60, "fogEnd": 210},
        "floor": (0.72, 0.52, 0.38, 1), "trim": (1.0, 0.86, 0.62, 1),
        "rock": (0.66, 0.36, 0.26, 1), "ground": (0.88, 0.66, 0.42, 1), "growth": (0.35, 0.55, 0.3, 1),
        "growth_mesh": "Cylinder",
        "islands": [(-10, -4, 34, 6), (20, -2, 40, 6), (-16, 3, 66, 9), (26, 0, 84, 10), (4, -14, 104, 12)],
    },
    "stage2": {
        "sun_rotation": (40, -60, 0),
        "light": {"color": (0.7, 0.8, 1.0), "ambient": (0.36, 0.42, 0.6), "skyTop": (0.04, 0.06, 0.2),
                  "skyHorizon": (0.25, 0.5, 0.72), "fogStart": 55, "fogEnd": 190},
        "floor": (0.55, 0.72, 0.85, 1), "trim": (0.85, 0.97, 1.0, 1),
        "rock": (0.3, 0.34, 0.48, 1), "ground": (0.86, 0.93, 1.0, 1), "growth": (0.5, 0.85, 1.0, 1),
        "growth_mesh": "Prism",
        "islands": [(-10, -3, 28, 6), (21, -4, 46, 7), (-15, 1, 64, 8), (25, 3, 86, 10), (-2, -13, 106, 11)],
    },
}


# Levels grow harder within a stage (more boxes, standing nearer, in shapes that need more shots)
# and from stage to stage (more damage per box).

def stage0(t):
    return [
        level(0, t, wall(26, 3, 1, [10, 0, 10]), diamonds((2.5, 30)), blocks((-4, 34))),
        level(1, t, wall(25, 3, 1, [10, 15, 0]), wall(28, 2, 1, [0, 10]), diamonds((-2.5, 31))),
        level(2, t, wall(24, 3, 2, [10, 0, 15]), diamonds((0, 30))),
        level(3, t, tower(-1.5, 26, 3, [10, 15, 0]), tower(1.5, 26, 3, [0, 10, 15]), wall(31, 2, 1, [10, 15]),
              diamonds((0, 28.5))),
        level(4, t, pyramid(27, 3, [15, 10, 0, 10, 15, 10]), wall(32, 3, 1, [10, 0, 10]), diamonds((-3, 30))),
        level(5, t, on_blocks(25, [-1.5, 0, 1.5], [15, 10, 15]), behind_blocks(29, [-1.5, 0, 1.5], [10, 15, 10]),
              wall(33, 4, 1, [15, 0, 10, 15]), diamonds((2.5, 27))),
        level(6, t, pyramid(25, 3, [10, 15, 15, 10, 15, 10]), on_blocks(30, [-2, 2], [15, 15]),
              wall(33, 3, 1, [10, 0, 10]), diamonds((0, 30))),
        level(7, t, wall(24, 4, 1, [15, 10, 15, 0]), tower(0, 28, 3, [15, 15, 10]),
              behind_blocks(31, [-2, 0, 2], [15, 10, 15]), on_blocks(35, [-1, 1], [15, 15]), diamonds((2.5, 28))),
    ]


def stage1(t):
    return [
        level(0, t, wall(24, 4, 2, [15, 25, 0, 20]), diamonds((3, 30)), blocks((-3.5, 30))),
        level(1, t, pyramid(25, 4, [20, 15, 25, 0, 15, 20, 25, 20, 15, 25]), diamonds((-3, 30))),
        level(2, t, tower(-2, 25, 3, [20, 25, 15]), tower(0, 27, 4, [15, 20, 25, 20]), tower(2, 25, 3, [25, 15, 20]),
              wall(31, 2, 1, [20, 25]), diamonds((0, 33))),
        level(3, t, behind_blocks(23, [-1.5, 0, 1.5], [25, 20, 25]), wall(28, 4, 2, [20, 0, 25, 15]),
              on_blocks(33, [-1, 1], [25, 25]), diamonds((2.5, 31))),
        level(4, t, on_blocks(23, [-2, 0, 2], [25, 20, 25]), pyramid(28, 4, [20, 25, 15, 20, 25, 20, 25, 15, 20, 25]),
              wall(33, 1, 1, [25])),
        level(5, t, wall(23, 5, 1, [20, 25, 35, 25, 20]), tower(-1.5, 27, 3, [25, 20, 35]),
              tower(1.5, 27, 3, [35, 20, 25]), wall(31, 4, 1, [25, 20, 25, 35]), diamonds((0, 29))),
        level(6, t, pyramid(24, 4, [25, 20, 35, 20, 25, 20, 35, 25, 20, 35]), behind_blocks(29, [-2, 0, 2], [35, 25, 35]),
              on_blocks(33, [-1.5, 1.5], [35, 25]), wall(36, 2, 1, [25, 35]), diamonds((3, 27))),
        level(7, t, wall(23, 4, 2, [25, 35, 20, 35]), on_blocks(28, [-2.5, 2.5], [35, 35]),
              tower(0, 30, 3, [35, 25, 20]), wall(34, 4, 1, [25, 35, 25, 35])),
    ]


def stage2(t):
    return [
        level(0, t, wall(22, 4, 2, [25, 35, 20, 25]), diamonds((0, 28)), blocks((-3, 27), (3, 27))),
        level(1, t, pyramid(23, 4, [35, 25, 20, 35, 25, 35, 20, 25, 35, 25]), wall(28, 3, 1, [25, 35, 25])),
        level(2, t, tower(-2, 23, 4, [35, 25, 20, 35]), tower(2, 23, 4, [25, 35, 35, 20]),
              wall(27, 3, 2, [25, 20, 35]), diamonds((0, 31))),
        level(3, t, behind_blocks(21, [-1.5, 0, 1.5], [35, 25, 35]), pyramid(26, 4, [35, 25, 50, 25, 35, 25, 35, 50, 25, 35]),
              wall(31, 2, 1, [35, 25])),
        level(4, t, on_blocks(22, [-1.5, 1.5], [35, 35]), wall(25, 5, 2, [35, 25, 50, 25, 35]),
              tower(0, 30, 3, [35, 50, 25]), wall(33, 2, 1, [25, 35]), diamonds((-3, 30))),
        level(5, t, wall(22, 4, 1, [35, 50, 25, 35]), tower(-2, 25, 4, [50, 35, 25, 35]),
              tower(2, 25, 4, [35, 25, 50, 35]), behind_blocks(28, [-1, 1], [50, 35]), wall(32, 3, 1, [35, 25, 35])),
        level(6, t, pyramid(23, 4, [35, 50, 25, 35, 50, 35, 25, 50, 35, 25]),
              on_blocks(28, [-2.5, 2.5], [50, 50]), wall(32, 3, 1, [35, 25, 35]), diamonds((0, 35))),
        level(7, t, wall(21, 4, 2, [50, 35, 50, 35]), tower(0, 24, 4, [50, 35, 25, 50]),
              behind_blocks(28, [-2, 2], [50, 50]), pyramid(31, 3, [35, 50, 35, 50, 35, 50]), wall(35, 4, 1, [35, 50, 35, 50])),
    ]


STAGES = {"stage0": stage0, "stage1": stage1, "stage2": stage2}
