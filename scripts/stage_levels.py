"""The courses of the three stages: layouts, obstacles, the levels in order, and each stage's look.

scripts/make-stages imports this and writes the scenes; nothing here writes files. A level is a
list of parts, each a `Part` of what must be cleared (crates, diamonds, riding and hanging boxes)
and what stands apart (blocks, pedestals, fire balls, guides, ropes, and the boxes only fire
stops). Positions in a part are course positions: x across the course from its middle line, y
up from a resting box's centre, z along the course as the world counts it (the muzzle stands at
z 15.2 when a level starts). docs/levels.md describes the parts and the levels.
"""
import collections
import itertools
from dataclasses import dataclass, field

# The course runs along +z around x = 5: the shooter body stands at (5, 1.2, 14).
COURSE_X = 5.0
CAMERA_START = [COURSE_X, 5.0, 8.0]
MUZZLE_LEAD = 7.2  # the muzzle stands 1.2 ahead of the body
FLOOR_START = -4.0
FLOOR_WIDTH = 8.0
# A level's floor ends a little behind its farthest box, so what is knocked far ahead drops
# straight off the end into the catch zone instead of lying out of reach.
FLOOR_MARGIN = 2.5
BOX_CENTRE = 0.5   # a box resting on the floor

# Rigidbody constraint bits, as the physics layer numbers them (checked against it by a test).
FREEZE_POSITION_X, FREEZE_POSITION_Y = 1 << 0, 1 << 1
FREEZE_ROTATION_X, FREEZE_ROTATION_Y, FREEZE_ROTATION_Z = 1 << 3, 1 << 4, 1 << 5
FREEZE_ROTATION = FREEZE_ROTATION_X | FREEZE_ROTATION_Y | FREEZE_ROTATION_Z


@dataclass
class Part:
    """Some of a level: `boxes` go into the box container (what must be cleared), `apart` beside it.

    A layout may also be a function of the floor's end, for what hangs beyond it."""
    boxes: list = field(default_factory=list)
    apart: list = field(default_factory=list)


# Ids for references inside a scene file; unique within the run, so within every file.
_ids = itertools.count()


def new_id(word):
    return f"{word}_{next(_ids)}"


# --- single objects --------------------------------------------------------------------------

# The more a crate hurts, the heavier it is: a shot shoves a crimson one only a little way.
MASS_BY_DAMAGE = {0: 1.0, 10: 1.0, 15: 1.0, 20: 1.1, 25: 1.2, 35: 1.4, 50: 1.7}


def box(x, z, damage, y=0.0, extra=()):
    # Each damage class has a crate of its own colour with its number on it (scripts/make-textures).
    return {"template": "Prefabs/Box", "name": "Box", "tag": f"Death_{damage}", "position": [x, y, z],
            "components": [{"type": "MeshRenderer", "texture": f"crate_{damage}.png"},
                           {"type": "Rigidbody", "mass": MASS_BY_DAMAGE[damage]}, *extra]}


def fire_ball(x, z):
    """A heavy rolling barrel tagged "fire": the only thing that stops a sweeping, running or jumping
    box. It stands in the line of fire, so a shot rolls it on along its heading."""
    return {"template": "Prefabs/FireBall", "name": "Fire Ball", "position": [x, 0.1, z]}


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


# --- obstacles -------------------------------------------------------------------------------
#
# Guides (circle centres, waypoints) stand in the level's "Obstacles", which is placed exactly like
# its "Boxes": every child of "Boxes" must go before the level ends.

# A box that rides on a path until something tagged touches it, then falls. It rides as a dynamic
# body without gravity, its hull solid: a kinematic one would pass through the shooter and the
# control line, which are kinematic too, and a box left behind that way would hold up the level.
# Drag takes away any speed a bump gives it, which its ride would not undo.
RIDING = [{"type": "Rigidbody", "useGravity": False, "constraints": FREEZE_ROTATION, "drag": 4},
          {"type": "BoxCollider", "enabled": False}, {"type": "MeshCollider"}]
# A box whose height or course position the code holds: a dynamic body that stays upright.
UPRIGHT = [{"type": "Rigidbody", "constraints": FREEZE_ROTATION}]
RIDING_HEIGHT = 0.3  # off the floor, so a riding box scrapes nothing on its way


def guide(position, trigger=True, name="Guide"):
    o = {"name": name, "id": new_id("guide"), "tag": "unbox", "position": list(position), "scale": [0.3, 0.3, 0.3]}
    if trigger:
        o["components"] = [{"type": "BoxCollider", "isTrigger": True}]
    return o


# An upright circle turns about the middle of the line of fire and keeps the box in it, so that
# shots meet it wherever it is.
UPRIGHT_CIRCLE_CENTRE = 0.7
UPRIGHT_CIRCLE_RADIUS = 0.6


def circling(cx, cz, radius, damage, degrees_per_second=-65):
    """A box circling a centre flat over the floor."""
    return circle_part((cx, RIDING_HEIGHT, cz), radius, damage, degrees_per_second, False)


def wobbling(cx, cz, damage, degrees_per_second=-120):
    """A box turning on a small upright circle across the course, up and down in the line of fire."""
    return circle_part((cx, UPRIGHT_CIRCLE_CENTRE, cz), UPRIGHT_CIRCLE_RADIUS, damage, degrees_per_second, True)


def circle_part(centre_at, radius, damage, degrees_per_second, upright_circle):
    cx, cy, cz = centre_at
    centre = guide(centre_at, trigger=False, name="Centre")
    turn = {"type": "MovinBoxesCircle", "center": "#" + centre["id"], "degreesPerSecond": degrees_per_second,
            "rotateForward": upright_circle, "rotateUp": not upright_circle}
    start = [cx + radius, cy, cz]
    return Part([box(start[0], start[2], damage, y=start[1], extra=RIDING + [turn])], [centre])


def wandering(waypoints, speed, damage):
    """A box running between waypoints picked at random, never the one it has just reached."""
    guides = [guide((x, RIDING_HEIGHT, z), name=chr(ord("A") + i)) for i, (x, z) in enumerate(waypoints)]
    x, z = waypoints[0]
    run = {"type": "MovinBoxesRandom", "speed": speed, "t": ["#" + g["id"] for g in guides]}
    return Part([box(x, z + 0.6, damage, y=RIDING_HEIGHT, extra=RIDING + [run])], [
        {"name": "Waypoints", "children": guides}])


def sequenced(waypoints, speed, damage, back_and_forth=False):
    """A box running through waypoints in their order, round and round or back and forth."""
    guides = [guide((x, RIDING_HEIGHT, z), name=str(i)) for i, (x, z) in enumerate(waypoints)]
    x, z = waypoints[-1]
    run = {"type": "MovinBoxesStaticPos", "speed": speed, "t": ["#" + g["id"] for g in guides],
           "sifira_don": back_and_forth}
    return Part([box(x, z, damage, y=RIDING_HEIGHT, extra=RIDING + [run])], [{"name": "Waypoints", "children": guides}])


def sweeping(z, left, right, speed, damage, balls=()):
    """A box sweeping across the course that shots only shove; a fire ball stops it. It stands apart
    from the boxes to clear: left sweeping, it costs its damage when the shooter comes."""
    sweep = {"type": "MovinBoxesLeftToRight", "left_x": left, "right_x": right, "startin_x": left, "speed": speed}
    mover = box(left, z, damage, extra=UPRIGHT + [sweep])
    return Part([], [mover] + [fire_ball(x, bz) for x, bz in balls])


def running(x, near_z, far_z, speed, damage, balls=()):
    """A box running to and fro along the course; a fire ball stops it."""
    run = {"type": "MovinBoxesUpToDown", "down_z": near_z, "up_z": far_z, "startin_z": far_z, "speed": -speed}
    mover = box(x, far_z, damage, extra=UPRIGHT + [run])
    return Part([], [mover] + [fire_ball(bx, bz) for bx, bz in balls])


def jumping(x, z, damage, height=2.0, speed=7.0, balls=()):
    """A box that keeps leaping out of the line of fire once it has landed; a fire ball grounds it.
    It stands apart from the boxes to clear: shoved off the floor it would hover at its height
    for good, and left leaping it strikes the shooter as it comes."""
    jump = {"type": "JumpinBoxes", "height": height, "speed": speed}
    return Part([], [box(x, z, damage, y=0.5, extra=UPRIGHT + [jump])] + [fire_ball(bx, bz) for bx, bz in balls])


# A rope hangs from this height over a resting box's centre; the box at its end hangs below the
# floor's level, under the line of fire, so that a shot meets the rope and not the box.
ROPE_TOP = 5.0
SEGMENT_LENGTH = 1.2
ROPE_SEGMENTS = 4
# What a rope's joints hold until a fire ball weakens a segment; a finite number, so that a scene
# written out and read back keeps it.
JOINT_LIMIT = 10000.0


def rope_segment(index, y, above, box_id, push):
    hinge = {"type": "HingeJoint", "anchor": [0, SEGMENT_LENGTH / 2, 0], "axis": [1, 0, 0],
             "breakForce": JOINT_LIMIT, "breakTorque": JOINT_LIMIT}
    if above:
        hinge["connectedBody"] = "#" + above
    return {"name": f"Segment {index}", "id": new_id("segment"), "position": [0, y, 0], "components": [
        {"type": "Rigidbody", "mass": 0.3},
        {"type": "CapsuleCollider", "radius": 0.15, "height": SEGMENT_LENGTH},
        hinge,
        {"type": "Rope", "speed": push, "box": "#" + box_id}],
        "children": [decor("Cord", "Cylinder", (0, 0, 0), (0.16, SEGMENT_LENGTH, 0.16), (0.45, 0.32, 0.2, 1))]}


def hanging(x, damage, beyond=1.2, push=120.0):
    """A box hanging over the drop beyond the floor's end from a rope that crosses the line of fire:
    a shot through the rope lets it fall into the catch zone, and left hanging it strikes the
    shooter as it passes. Boxes of its damage knocked off the
    floor's end beside it throw it up on its rope."""
    return lambda end: hanging_beyond(x, end + beyond, damage, end, push)


def hanging_beyond(x, z, damage, floor_end, push):
    box_id = new_id("hanging")
    segments, above = [], None
    for i in range(ROPE_SEGMENTS):
        y = -SEGMENT_LENGTH * (i + 0.5)
        segment = rope_segment(i, y, above, box_id, push if x <= 0 else -push)
        segments.append(segment)
        above = segment["id"]
    bottom = -SEGMENT_LENGTH * ROPE_SEGMENTS - 0.5
    hung = box(x, z, damage, y=ROPE_TOP + bottom, extra=[
        {"type": "FixedJoint", "connectedBody": "#" + above, "breakForce": JOINT_LIMIT, "breakTorque": JOINT_LIMIT},
        {"type": "SideBoost"}])
    hung["id"] = box_id
    zone = {"name": "Throw Zone", "tag": "rope_box_trigger", "position": [-x, -ROPE_TOP, floor_end - z - 0.6],
            "components": [{"type": "CapsuleCollider", "isTrigger": True, "radius": 0.7, "height": 10, "direction": 0},
                           {"type": "rope_box_trigger", "go": "#" + box_id}]}
    beam = decor("Beam", "Box", (-x, 0.15, 0), (FLOOR_WIDTH, 0.3, 0.3), (0.35, 0.37, 0.42, 1))
    rope = {"name": "Rope", "position": [x, ROPE_TOP, z], "children": segments + [zone, beam]}
    return Part([hung], [rope])


# --- levels ----------------------------------------------------------------------------------

def numbered(objects, word):
    for i, o in enumerate(objects):
        o["name"] = f"{word} {i}" if o.get("name") in (None, word) else o["name"]
    return objects


def farthest_z(objects):
    return max((o["position"][2] for o in objects if "position" in o), default=0.0)


def floor_end(standing):
    return farthest_z(standing) + FLOOR_MARGIN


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
    standing = [p for p in parts if isinstance(p, Part)]
    end = floor_end([o for p in standing for o in p.boxes + p.apart])
    parts = standing + [p(end) for p in parts if not isinstance(p, Part)]
    boxes = numbered([o for p in parts for o in p.boxes], "Box")
    apart = [o for p in parts for o in p.apart]
    course_origin = [COURSE_X, BOX_CENTRE, 0]
    o = {"name": str(n), "children": [
        {"name": "Boxes", "position": course_origin, "children": boxes},
        {"name": "Obstacles", "position": course_origin, "children": apart},
        floor(end, theme),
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
        level(0, t, wall(26, 3, 2, [25, 20, 25]), diamonds((2.5, 30)), blocks((-3, 24))),
        level(1, t, wall(25, 3, 1, [20, 25, 20]), wall(29, 3, 1, [25, 20, 25]), diamonds((-2.5, 32))),
        level(2, t, wall(25, 2, 1, [20, 25], spacing=3.2), jumping(-1.6, 30, 15, balls=[(-1.6, 27.5)]),
              jumping(1.6, 30, 15, balls=[(1.6, 27.5)]), wall(34, 4, 2, [20, 25, 20, 25, 10, 15, 10, 15]),
              diamonds((0, 29))),
        level(3, t, tower(-1.5, 26, 3, [20, 15, 10]), tower(1.5, 26, 3, [10, 20, 15]), circling(0, 31, 1.6, 15),
              wall(36, 3, 1, [15, 20, 10]), hanging(0, 15)),
        level(4, t, sweeping(25, -3, 3, 2, 15, balls=[(0, 21.5)]), pyramid(28, 3, [15, 20, 10, 20, 15, 20]),
              wandering([(-2.5, 33), (2.5, 33), (0, 35)], 1.5, 15), wall(38, 4, 2, [20, 15, 10, 20, 15, 10, 20, 15])),
        level(5, t, on_blocks(25, [-2, 2], [15, 20]), running(0, 27, 31, 2, 15, balls=[(0, 23)]),
              wall(29, 4, 1, [20, 15, 20, 10]), sequenced([(-2.5, 34), (2.5, 34), (2.5, 36), (-2.5, 36)], 1.5, 15),
              pyramid(40, 4, [15, 20, 15, 20, 10, 15, 20, 10, 15, 20]), diamonds((2.5, 31))),
        level(6, t, pyramid(25, 3, [15, 20, 20, 15, 20, 15]), wobbling(0, 31, 20),
              jumping(2.5, 30, 20, balls=[(2.5, 27.5)]), wall(35, 4, 2, [20, 15, 10, 20]), tower(0, 41, 3, [20, 15, 20]),
              hanging(-1, 20)),
        level(7, t, wall(24, 4, 2, [20, 15, 20, 10, 15, 10, 15, 20]), sweeping(27, -3, 3, 2, 20, balls=[(-1, 21.5)]),
              running(2.5, 29, 33, 2, 20, balls=[(2.5, 23)]), wandering([(-2.5, 31), (0, 35), (-2.5, 35)], 1.5, 20),
              sequenced([(1, 37), (3, 37), (3, 39)], 1.5, 20, back_and_forth=True), tower(-2, 39.5, 3, [20, 15, 20]),
              pyramid(42, 4, [20, 15, 20, 10]),
              diamonds((1, 31))),
    ]


def stage1(t):
    return [
        level(0, t, wall(24, 4, 2, [15, 25, 0, 20]), wall(31, 4, 1, [20, 15, 25, 20]), diamonds((3, 30))),
        level(1, t, pyramid(25, 4, [20, 15, 25, 0, 15, 20, 25, 20, 15, 25]), jumping(-2.5, 30, 20, balls=[(-2.5, 22)]),
              jumping(2.5, 30, 20, balls=[(2.5, 22)]), wall(35, 3, 1, [20, 25, 15])),
        level(2, t, tower(-2, 25, 3, [20, 25, 15]), tower(2, 25, 3, [25, 15, 20]), circling(0, 29, 1.8, 20),
              wall(33, 4, 2, [25, 20, 15, 25]), hanging(-1.2, 25), diamonds((0, 25))),
        level(3, t, behind_blocks(23, [-1.5, 1.5], [25, 20]), sweeping(26, -3, 3, 2, 25, balls=[(0, 21)]),
              wandering([(-2.5, 29.5), (2.5, 29.5), (0, 31)], 2, 20), wall(32.6, 3, 1, [20, 0, 25]),
              pyramid(37, 4, [25, 20, 25, 15, 20, 25, 20, 15, 25, 20])),
        level(4, t, on_blocks(23, [-2, 0, 2], [25, 20, 25]), running(-2, 26, 31, 2, 25, balls=[(-2, 22)]),
              sequenced([(1, 30), (3, 30), (3, 33), (1, 33)], 2, 25), pyramid(34.8, 3, [20, 25, 15, 20, 25, 20]),
              wall(39, 5, 2, [25, 20, 35, 20, 25])),
        level(5, t, wall(23, 5, 1, [20, 25, 35, 25, 20]), wobbling(0, 30, 25, degrees_per_second=-150),
              sweeping(27, -3, 3, 3, 25, balls=[(-1.5, 25.5)]), tower(-2, 32, 3, [25, 20, 35]),
              tower(2, 32, 3, [35, 20, 25]), wall(37, 5, 2, [25, 35, 20, 35, 25]), hanging(1.2, 35)),
        level(6, t, pyramid(24, 4, [25, 20, 35, 20, 25, 20, 35, 25, 20, 35]), jumping(-2.5, 30, 25, balls=[(-2.5, 28)]),
              running(2.5, 28, 33, 3, 35, balls=[(2.5, 22)]), wandering([(-1, 34.5), (2, 34.5), (0.5, 36.5)], 2, 25),
              tower(-3, 37, 2, [25, 35]),
              pyramid(39, 4, [35, 25, 20, 35, 25, 35, 20, 25, 35, 25]), wall(43.5, 5, 1, [35, 25, 20, 25, 35]),
              diamonds((3, 27))),
        level(7, t, wall(23, 4, 2, [25, 35, 20, 35]), sequenced([(-2.5, 29), (2.5, 29), (2.5, 32), (-2.5, 32)], 2.5, 35,
                                                             back_and_forth=True),
              on_blocks(34, [-2.5, 2.5], [35, 35]), tower(0, 35, 3, [35, 25, 20]), wall(38, 5, 2, [35, 25, 35, 25, 35]),
              pyramid(43, 3, [35, 25, 35, 25, 35, 25]), hanging(0, 35)),
    ]


def stage2(t):
    return [
        level(0, t, wall(23, 5, 2, [25, 35, 20, 25, 35]), pyramid(29, 3, [25, 35, 20, 35, 25, 20]), diamonds((0, 33))),
        level(1, t, pyramid(23, 4, [35, 25, 20, 35, 25, 35, 20, 25, 35, 25]), wall(28, 3, 1, [25, 35, 25]),
              jumping(-2.5, 31, 35, balls=[(-2.5, 26)]), jumping(2.5, 31, 35, balls=[(2.5, 26)]),
              wall(35, 5, 1, [35, 25, 35, 25, 35])),
        level(2, t, tower(-2, 23, 4, [35, 25, 20, 35]), tower(2, 23, 4, [25, 35, 35, 20]),
              circling(0, 28, 2, 35, degrees_per_second=-90), wall(33, 5, 2, [35, 25, 35, 25, 35]), hanging(-1, 35),
              pyramid(37, 3, [35, 25, 35, 25, 35, 25]), diamonds((0, 31))),
        level(3, t, behind_blocks(21, [-1.5, 1.5], [35, 25]), sweeping(25, -3, 3, 3, 35, balls=[(0, 20)]),
              wandering([(-2.5, 29), (2.5, 29), (0, 31.5)], 2.5, 35), pyramid(33, 4, [35, 50, 25, 35, 25, 50, 35, 25, 50, 35]),
              wall(38, 5, 2, [35, 25, 50, 25, 35])),
        level(4, t, on_blocks(22, [-1.5, 1.5], [35, 35]), running(0, 25, 30, 3, 35, balls=[(0, 20)]),
              sequenced([(-2.5, 31.5), (2.5, 31.5), (2.5, 33.8)], 2.5, 35, back_and_forth=True),
              wall(35, 5, 2, [35, 25, 50, 25, 35]), pyramid(40, 4, [50, 35, 25, 35, 50, 35, 25, 35, 50, 35]),
              wall(44, 4, 1, [35, 50, 35, 50])),
        level(5, t, pyramid(24, 4, [35, 25, 25, 35, 50, 35, 25, 35, 25, 35]), jumping(-2.5, 30, 35, balls=[(-2.5, 27)]),
              running(2.5, 28, 33, 3, 35, balls=[(2.5, 21)]), wandering([(-1.5, 34.5), (2, 34.5), (0.5, 36.5)], 2.5, 35),
              wall(38, 5, 1, [35, 50, 35, 50, 35]), pyramid(42, 3, [35, 50, 35, 50, 35, 50]), wall(45, 5, 1, [35, 25, 35, 25, 35]),
              diamonds((-2.5, 33))),
        level(6, t, wall(22, 4, 1, [35, 50, 25, 35]), wobbling(0, 28, 35, degrees_per_second=-180),
              sweeping(25.5, -3, 3, 3, 35, balls=[(1, 19.5)]), tower(-2, 32, 4, [50, 35, 25, 35]),
              tower(2, 32, 4, [35, 25, 50, 25]), wall(36, 5, 1, [35, 25, 50, 25, 35]), hanging(1.5, 25),
              pyramid(41, 3, [35, 50, 35, 50, 35, 50])),
        level(7, t, wall(21, 4, 1, [35, 50, 35, 25]), sequenced([(-2.5, 27), (2.5, 27), (2.5, 30), (-2.5, 30)], 3, 50),
              circling(0, 33, 1.8, 50, degrees_per_second=-110), tower(-3, 35.5, 3, [35, 25, 50]),
              tower(3, 35.5, 3, [50, 25, 35]), wall(38, 5, 1, [50, 35, 50, 35, 50]),
              pyramid(41.5, 4, [35, 50, 35, 25, 35, 50, 35, 25, 35, 50]), hanging(-1.5, 35), hanging(1.5, 25)),
    ]


STAGES = {"stage0": stage0, "stage1": stage1, "stage2": stage2}

# --- the summary in docs/levels.md -----------------------------------------------------------

OBSTACLE_NAMES = {"MovinBoxesCircle": "circling", "MovinBoxesRandom": "wandering", "MovinBoxesStaticPos": "sequenced",
                  "MovinBoxesLeftToRight": "sweeping", "MovinBoxesUpToDown": "running", "JumpinBoxes": "jumping",
                  "FixedJoint": "hanging"}


def walk(objects):
    for o in objects:
        yield o
        yield from walk(o.get("children", []))


def summary_row(stage, lv):
    boxes, apart, course = lv["children"]
    found = list(walk(boxes["children"])) + list(walk(apart["children"]))
    kinds = collections.Counter("wobbling" if c.get("rotateForward") else OBSTACLE_NAMES[c["type"]]
                                for o in found for c in o.get("components", []) if c["type"] in OBSTACLE_NAMES)
    damages = sorted({int(o["tag"].split("_")[1]) for o in found if o.get("tag", "").startswith("Death")})
    pickups = sum(o.get("template") == "Prefabs/Diamond" for o in boxes["children"])
    balls = sum(o.get("template") == "Prefabs/FireBall" for o in apart["children"])
    floor_end = course["children"][0]["position"][2] + course["children"][0]["scale"][2] / 2
    zs = [o["position"][2] for o in boxes["children"]]
    return (f"| {stage} | {lv['name']} | {len(boxes['children']) - pickups} | {pickups} | "
            f"{', '.join(f'{n} {k}' for k, n in sorted(kinds.items())) or '-'} | {balls} | "
            f"{damages[0]} to {damages[-1]} | {min(zs):.0f} to {max(zs):.0f} | {floor_end:.1f} |")


def summary():
    rows = ["| stage | level | boxes to clear | diamonds | obstacles | fire balls | damage | boxes from z | floor ends at z |",
            "|---|---|---|---|---|---|---|---|---|"]
    for stage, (name, levels) in enumerate(STAGES.items()):
        rows += [summary_row(stage, lv) for lv in levels(THEMES[name])]
    return "\n".join(rows)
