#!/usr/bin/env python3
"""Writes motion_reference.inc: (tick, x, y) sequences of the six motion kinds.

An independent model of the motion rules, written straight from their formulas: Python floats
are doubles, f32() rounds to float32 where a value is stored in a float field, trunc() truncates
toward zero, pi is 3.1415927. Run it from this folder and commit its output beside it:

    python3 motion_reference.py > motion_reference.inc

The test MotionReference.TheCommittedTableIsWhatTheModelWrites fails while they differ.
"""
import math
import struct

PI = 3.1415927

# Off only while looking for the ticks where the float32 roundings show (see SENSITIVE).
ROUNDING = [True]


def f32(v):
    if not ROUNDING[0]:
        return float(v)
    return struct.unpack("<f", struct.pack("<f", v))[0]


def trunc(v):
    return int(math.trunc(v))


def idiv(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def rad(expr_degrees_times_2):
    # (degrees x 2) x pi / 360, rounded to float32
    return f32(expr_degrees_times_2 * PI / 360)


class Path:
    """The configuration, applied in the order the logo set-up uses."""

    def __init__(self, kind, area, sprite, radii, speeds, flags, line, aim):
        aw, ah = area
        sw, sh = sprite
        rx, ry = radii
        a, b, c = (f32(v) for v in speeds)
        f1, f2, f3 = flags
        self.kind = kind
        # bounce, with its initial dx = dy = 1 deciding the signs
        self.b = dict(dx=trunc(1 * a), dy=trunc(1 * b), x=0, y=0, aw=aw, ah=ah, sw=sw, sh=sh)
        # orbit
        o = dict(spiral=f1, x=0, y=0, cx=idiv(aw, 2), cy=idiv(ah, 2), sw=sw, sh=sh,
                 speed=trunc(a), rx=rx, ry=ry, turns=0, t=0, crx=f32(rx), cry=f32(ry))
        if f1:
            o["turns"] = trunc(b)
        self.o = o
        # ball
        self.ball = dict(floor=ah, aw=f32(aw), sh=sh, sw=sw, drop=ah, bounces=trunc(a), damping=b,
                         x=0, y=0, ltr=f1, xpos=0.0, dx=0.0, astep=1.0, idx=0, angle=90.0, amp=0)
        # Lissajous
        self.lis = dict(ax=rx, ay=ry, x=0, y=0, cx=idiv(aw, 2), cy=idiv(ah, 2), sw=sw, sh=sh,
                        speed=trunc(c), fy=a, fx=b, t=0)
        # line
        p, q = line
        L = dict(speed=trunc(a), fwd=f1, pp=f2, hor=f3, aw=aw, ah=ah, x=0, y=0)
        if f3:
            x0, x1, y0, y1 = 0, aw, p, q
            slope = f32(float(y1 - y0) / float(x1 - x0)) if x1 != x0 else 0.0
            xs, xe = x0 - sw, x1 - sw
            ys, ye = trunc(y0 - sw * slope), trunc(y1 - sw * slope)
        else:
            x0, x1, y0, y1 = p, q, 0, ah
            slope = f32(float(x1 - x0) / float(y1 - y0)) if y1 != y0 else 0.0
            xs, xe = trunc(x0 - sh * slope), trunc(x1 - sh * slope)
            ys, ye = y0 - sh, y1 - sh
        L.update(x0=x0, x1=x1, y0=y0, y1=y1, slope=slope, xs=xs, xe=xe, ys=ys, ye=ye)
        if f1:
            L["xf"], L["yf"] = f32(xs), f32(ys)
        else:
            L["xf"], L["yf"] = f32(x1), f32(y1)
        self.line = L
        # target run
        T = dict(speed=trunc(a), x=0, y=0, tx=0, ty=0, xf=0.0, yf=0.0, ux=0.0, uy=0.0)
        if aim:
            fx_, fy_, tx, ty = aim
            big = max(abs(tx - fx_), abs(ty - fy_))
            T.update(x=fx_, y=fy_, tx=tx, ty=ty, xf=f32(fx_), yf=f32(fy_),
                     ux=f32((tx - fx_) / big), uy=f32((ty - fy_) / big))
        self.target = T
        self.X = self.Y = 0

    def step(self):
        rec = {1: self.bounce, 2: self.orbit, 3: self.ball_step, 4: self.lissajous,
               5: self.line_step, 6: self.target_step}.get(self.kind)
        if rec:
            self.X, self.Y = rec()

    def bounce(self):
        s = self.b
        s["x"] += s["dx"]
        s["y"] += s["dy"]
        if s["x"] < 0:
            s["dx"] = -s["dx"]
        if s["aw"] - s["sw"] < s["x"]:
            s["dx"] = -s["dx"]
        if s["y"] < 0:
            s["dy"] = -s["dy"]
        if s["ah"] - s["sh"] < s["y"]:
            s["dy"] = -s["dy"]
        return s["x"], s["y"]

    def orbit(self):
        s = self.o
        s["t"] += s["speed"]
        period = 721.0
        if s["spiral"]:
            period = float(s["turns"]) * 721.0
            s["crx"] = f32(s["crx"] - float(s["rx"]) / period)
            s["cry"] = f32(s["cry"] - float(s["ry"]) / period)
        if float(s["t"]) >= period:
            s["crx"], s["cry"], s["t"] = f32(s["rx"]), f32(s["ry"]), 0
        ang = rad(2 * idiv(s["t"], 2))
        s["x"] = trunc(math.cos(ang) * s["crx"] + s["cx"] - idiv(s["sw"], 2))
        s["y"] = trunc(math.sin(ang) * s["cry"] + s["cy"] - idiv(s["sh"], 2))
        return s["x"], s["y"]

    def ball_step(self):
        s = self.ball
        if s["angle"] == 90.0 and s["idx"] == 0:
            s.update(dx=f32(s["aw"] / float(s["bounces"] * 180)), xpos=0.0, astep=1.0, idx=0,
                     amp=-s["drop"], angle=90.0)
        a = rad((s["angle"] - 270) * 2)
        s["y"] = trunc((s["floor"] - s["sh"]) - math.cos(a) * s["amp"])
        if s["ltr"]:
            s["x"] = trunc(s["xpos"])
        else:
            s["x"] = trunc(s["aw"] - s["xpos"] - s["sw"])
        s["xpos"] = f32(s["xpos"] + s["dx"])
        s["angle"] = f32(s["angle"] + s["astep"])
        if s["angle"] >= 180.0:
            s["amp"] = trunc(s["amp"] / s["damping"])
            s["astep"] = f32(s["astep"] * s["damping"])
            s["dx"] = f32(s["dx"] * s["damping"])
            s["idx"] += 1
            s["angle"] = 0.0
            if s["idx"] > s["bounces"]:
                s["idx"], s["angle"] = 0, 90.0
        return s["x"], s["y"]

    def lissajous(self):
        s = self.lis
        s["t"] += s["speed"]
        if float(s["t"]) >= 7200.0:
            s["t"] = 0
        h = idiv(s["t"], 2)
        angx = rad(h * s["fx"] * 2)
        angy = rad(h * s["fy"] * 2)
        s["x"] = trunc(math.cos(angx) * s["ax"] + s["cx"] - idiv(s["sw"], 2))
        s["y"] = trunc(math.sin(angy) * s["ay"] + s["cy"] - idiv(s["sh"], 2))
        return s["x"], s["y"]

    def line_step(self):
        s = self.line
        v, k = s["speed"], s["speed"] * s["slope"]
        if s["fwd"] and s["hor"]:
            s["xf"], s["yf"] = f32(s["xf"] + v), f32(s["yf"] + k)
            if s["pp"] and s["xf"] > s["xe"]:
                s["fwd"] = False
            if s["xf"] >= s["aw"]:
                s["xf"], s["yf"] = f32(s["xs"]), f32(s["ys"])
        elif s["fwd"]:
            s["yf"], s["xf"] = f32(s["yf"] + v), f32(s["xf"] + k)
            if s["pp"] and s["yf"] > s["ye"]:
                s["fwd"] = False
            if s["yf"] >= s["ah"]:
                s["yf"], s["xf"] = f32(s["ys"]), f32(s["xs"])
        elif s["hor"]:
            s["xf"], s["yf"] = f32(s["xf"] - v), f32(s["yf"] - k)
            if s["pp"] and s["xf"] < s["x0"]:
                s["fwd"] = True
            if s["xf"] <= s["xs"]:
                s["xf"], s["yf"] = f32(s["x1"]), f32(s["y1"])
        else:
            s["yf"], s["xf"] = f32(s["yf"] - v), f32(s["xf"] - k)
            if s["pp"] and s["yf"] < s["y0"]:
                s["fwd"] = True
            if s["yf"] <= s["ys"]:
                s["yf"], s["xf"] = f32(s["y1"]), f32(s["x1"])
        s["x"], s["y"] = trunc(s["xf"]), trunc(s["yf"])
        return s["x"], s["y"]

    def target_step(self):
        s = self.target
        if s["x"] != s["tx"] and s["y"] != s["ty"]:
            s["xf"] = f32(s["xf"] + s["speed"] * s["ux"])
            s["yf"] = f32(s["yf"] + s["speed"] * s["uy"])
            s["x"], s["y"] = trunc(s["xf"]), trunc(s["yf"])
        return s["x"], s["y"]


def ticks(*ranges):
    out = []
    for first, last in ranges:
        out.extend(range(first, last + 1))
    return out


F, T = False, True

# name, kind, area, sprite, radii, speeds (a, b, c), flags, line (p, q), aim, recorded ticks
CASES = [
    ("bounce off all four edges", 1, (20, 10), (4, 3), (0, 0), (3, 2, 0), (F, F, F), (0, 0), None,
     ticks((1, 24))),
    ("bounce, rectangle wider than the area", 1, (10, 10), (15, 2), (0, 0), (-3, 4, 0),
     (F, F, F), (0, 0), None, ticks((1, 8))),
    ("bounce, a = 0 moves only vertically", 1, (30, 12), (5, 5), (0, 0), (0, 3, 0), (F, F, F),
     (0, 0), None, ticks((1, 8))),
    ("orbit, speed 1 turns a degree every second tick", 2, (200, 100), (10, 6), (40, 30),
     (1, 0, 0), (F, F, F), (0, 0), None, ticks((1, 6), (178, 182), (718, 724))),
    ("orbit, speed 7 crosses 721", 2, (640, 480), (64, 48), (200, 150), (7, 5, 0), (F, F, F),
     (0, 0), None, ticks((1, 3), (101, 106))),
    ("spiral, 2 turns at speed 3", 2, (300, 200), (20, 10), (100, 80), (3, 2, 0), (T, F, F),
     (0, 0), None, ticks((1, 4), (239, 242), (478, 484))),
    ("ball, 4 arches, damping 2, left to right", 3, (300, 200), (20, 10), (0, 0), (4, 2, 0),
     (T, F, F), (0, 0), None, ticks((1, 270))),
    ("ball, 3 arches, damping 1.5, right to left", 3, (640, 480), (40, 30), (0, 0), (3, 1.5, 0),
     (F, F, F), (0, 0), None, ticks((1, 5), (88, 95), (208, 216), (268, 290))),
    ("Lissajous, frequencies 1 and 2, speed 37 wraps at 7200", 4, (800, 600), (80, 60),
     (300, 200), (1, 2, 37), (F, F, F), (0, 0), None, ticks((1, 4), (192, 198))),
    ("Lissajous, frequencies 0.3 and 0.7", 4, (1024, 768), (100, 50), (364, 198),
     (f32(f32(3) * 0.1), f32(f32(7) * 0.1), 5), (F, F, F), (0, 0), None,
     ticks((1, 3), (500, 503), (1438, 1442))),
    ("line, horizontal, forward, wrapping", 5, (100, 80), (10, 8), (0, 0), (7, 0, 0), (T, F, T),
     (20, 50), None, ticks((1, 20))),
    ("line, horizontal, forward, ping-pong", 5, (100, 80), (10, 8), (0, 0), (7, 0, 0), (T, T, T),
     (60, 10), None, ticks((1, 32))),
    ("line, horizontal, backward, ping-pong", 5, (100, 80), (10, 8), (0, 0), (9, 0, 0),
     (F, T, T), (5, 70), None, ticks((1, 26))),
    ("line, horizontal, backward, wrapping", 5, (100, 80), (10, 8), (0, 0), (9, 0, 0), (F, F, T),
     (5, 70), None, ticks((1, 14))),
    ("line, vertical, forward, wrapping", 5, (100, 80), (10, 8), (0, 0), (6, 0, 0), (T, F, F),
     (30, 70), None, ticks((1, 18))),
    ("line, vertical, forward, ping-pong", 5, (100, 80), (10, 8), (0, 0), (6, 0, 0), (T, T, F),
     (70, 30), None, ticks((1, 30))),
    ("line, vertical, backward, ping-pong", 5, (100, 80), (10, 8), (0, 0), (5, 0, 0), (F, T, F),
     (12, 88), None, ticks((1, 36))),
    ("target run towards (11, -3)", 6, (100, 100), (0, 0), (0, 0), (2, 0, 0), (F, F, F), (0, 0),
     (2, 3, 11, -3), ticks((1, 8))),
    ("target run without a target", 6, (100, 100), (0, 0), (0, 0), (2, 0, 0), (F, F, F), (0, 0),
     None, ticks((1, 3))),
]


# Long runs at screen size; recorded are the ticks where a model without the float32 roundings
# lands on another pixel, so the table shows whether the roundings are made.
SENSITIVE = [
    ("orbit at screen size, sensitive ticks", 2, (1920, 1080), (200, 100), (683, 559),
     (1, 0, 0), (F, F, F), (0, 0), None, 721),
    ("spiral at screen size, sensitive ticks", 2, (1920, 1080), (200, 100), (683, 559),
     (2, 3, 0), (T, F, F), (0, 0), None, 1100),
    ("ball at screen size, damping 1.3, sensitive ticks", 3, (1920, 1080), (200, 100), (0, 0),
     (5, f32(f32(13) * 0.1), 0), (T, F, F), (0, 0), None, 1200),
    ("Lissajous at screen size, sensitive ticks", 4, (1920, 1080), (200, 100), (683, 559),
     (f32(f32(3) * 0.1), f32(f32(7) * 0.1), 1), (F, F, F), (0, 0), None, 7300),
    ("line at screen size, sensitive ticks", 5, (1920, 1080), (200, 100), (0, 0), (3, 0, 0),
     (T, T, T), (100, 977), None, 1500),
]


def sensitive_ticks(name, kind, area, sprite, radii, speeds, flags, line, aim, run):
    def positions(rounding):
        ROUNDING[0] = rounding
        path = Path(kind, area, sprite, radii, speeds, flags, line, aim)
        out = []
        for _ in range(run):
            path.step()
            out.append((path.X, path.Y))
        ROUNDING[0] = True
        return out

    exact, loose = positions(True), positions(False)
    differing = [i + 1 for i in range(run) if exact[i] != loose[i]]
    assert differing, name + ": no tick shows the roundings"
    return [1] + differing[:12]


def c_float(v):
    return repr(f32(v)) + "f"


def c_bool(v):
    return "true" if v else "false"


def main():
    print("// Written by motion_reference.py; regenerate rather than edit.")
    cases = CASES + [case[:-1] + (sensitive_ticks(*case),) for case in SENSITIVE]
    for name, kind, area, sprite, radii, speeds, flags, line, aim, wanted in cases:
        path = Path(kind, area, sprite, radii, speeds, flags, line, aim)
        rows = []
        for tick in range(1, max(wanted) + 1):
            path.step()
            if tick in wanted:
                rows.append("{%d, %d, %d}" % (tick, path.X, path.Y))
        aim_text = "{%d, %d, %d, %d}" % aim if aim else "{0, 0, 0, 0}"
        print("{{\"%s\", %d, {%d, %d}, {%d, %d}, {%d, %d}, {%s}, {%s}, {%d, %d}, %s, %s}, {" % (
            name, kind, *area, *sprite, *radii, ", ".join(c_float(v) for v in speeds),
            ", ".join(c_bool(v) for v in flags), *line, c_bool(aim is not None), aim_text))
        for i in range(0, len(rows), 8):
            print(" " + ", ".join(rows[i:i + 8]) + ",")
        print("}},")


if __name__ == "__main__":
    main()
