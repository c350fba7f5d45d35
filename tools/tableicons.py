#!/usr/bin/env python3
"""Draws the icons of the table editors' buttons into services/images/.

Run by hand from the project folder (python3 tools/tableicons.py); the
pictures are committed. Standard library only: each icon is a small grid
of cells with the part an action works on tinted and a sign that says what
happens to it.
"""
import struct
import zlib
from pathlib import Path

LINE = (90, 90, 90, 255)
CELL = (255, 255, 255, 255)
PART = (120, 160, 230, 255)
ADD = (40, 150, 40, 255)
REMOVE = (200, 40, 40, 255)
SIGN = (40, 40, 40, 255)


class Canvas:
    def __init__(self, width=22, height=22):
        self.width, self.height = width, height
        self.pixels = [[(0, 0, 0, 0)] * width for _ in range(height)]

    def dot(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def fill(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, colour)

    def line(self, x0, y0, x1, y1, colour):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for k in range(steps + 1):
            self.dot(round(x0 + (x1 - x0) * k / steps), round(y0 + (y1 - y0) * k / steps), colour)

    def grid(self, x0, y0, columns, rows, size, tint=None):
        """A grid of cells; tint maps (column, row) to a colour."""
        for c in range(columns):
            for r in range(rows):
                colour = (tint or {}).get((c, r), CELL)
                self.fill(x0 + c * size + 1, y0 + r * size + 1, x0 + (c + 1) * size - 1, y0 + (r + 1) * size - 1,
                          colour)
        for c in range(columns + 1):
            self.line(x0 + c * size, y0, x0 + c * size, y0 + rows * size, LINE)
        for r in range(rows + 1):
            self.line(x0, y0 + r * size, x0 + columns * size, y0 + r * size, LINE)

    def plus(self, x, y, colour=ADD):
        self.fill(x - 3, y - 1, x + 3, y, colour)
        self.fill(x - 1, y - 3, x, y + 3, colour)

    def cross(self, x, y, colour=REMOVE):
        for d in range(-3, 4):
            self.dot(x + d, y + d, colour)
            self.dot(x + d + 1, y + d, colour)
            self.dot(x + d, y - d, colour)
            self.dot(x + d + 1, y - d, colour)

    def arrow(self, x0, y0, x1, y1, colour=SIGN):
        self.line(x0, y0, x1, y1, colour)
        dx = (x1 > x0) - (x1 < x0)
        dy = (y1 > y0) - (y1 < y0)
        for k in range(1, 4):
            if dx:
                self.line(x1 - dx * k, y1 - k, x1 - dx * k, y1 + k, colour)
            else:
                self.line(x1 - k, y1 - dy * k, x1 + k, y1 - dy * k, colour)

    def png(self):
        raw = b"".join(b"\0" + b"".join(struct.pack("4B", *p) for p in row) for row in self.pixels)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(
            b"IEND", b"")


def column_icon(tint_colour, sign):
    canvas = Canvas()
    canvas.grid(2, 6, 3, 3, 6, {(1, r): tint_colour for r in range(3)})
    sign(canvas)
    return canvas


def row_icon(tint_colour, row, sign):
    canvas = Canvas()
    canvas.grid(2, 2, 3, 3, 6, {(c, row): tint_colour for c in range(3)})
    sign(canvas)
    return canvas


def icons():
    drawn = {}
    drawn["movecoll.png"] = column_icon(PART, lambda c: c.arrow(15, 3, 4, 3))
    drawn["movecolr.png"] = column_icon(PART, lambda c: c.arrow(5, 3, 16, 3))
    left = Canvas()
    left.grid(8, 6, 2, 3, 6)
    left.plus(4, 14)
    drawn["addcoll.png"] = left
    right = Canvas()
    right.grid(2, 6, 2, 3, 6)
    right.plus(17, 14)
    drawn["addcolr.png"] = right
    drawn["delcol.png"] = column_icon(REMOVE, lambda c: c.cross(10, 3))
    above = Canvas()
    above.grid(2, 8, 3, 2, 6)
    above.plus(10, 4)
    drawn["addrowa.png"] = above
    below = Canvas()
    below.grid(2, 2, 3, 2, 6)
    below.plus(10, 17)
    drawn["addrowb.png"] = below
    drawn["delrow.png"] = row_icon(REMOVE, 1, lambda c: None)
    swap = Canvas()
    swap.grid(2, 2, 3, 3, 6, {(0, 1): PART, (0, 2): PART, (1, 0): PART, (2, 0): PART})
    swap.line(8, 8, 19, 19, SIGN)
    drawn["transcells.png"] = swap
    sort = Canvas()
    for k, length in enumerate((4, 8, 12, 16)):
        sort.fill(1, 2 + 5 * k, length, 4 + 5 * k, PART)
    sort.arrow(19, 2, 19, 19)
    drawn["sortrows.png"] = sort
    clear = Canvas()
    clear.grid(2, 2, 3, 3, 6, {(1, 1): PART, (2, 1): PART, (1, 2): PART, (2, 2): PART})
    clear.cross(14, 14)
    drawn["delcells.png"] = clear
    deselect = Canvas(44, 22)
    deselect.grid(2, 2, 3, 3, 6, {(c, r): PART for c in range(1, 3) for r in range(1, 3)})
    deselect.arrow(23, 11, 30, 11)
    deselect.grid(32, 5, 2, 2, 5)
    drawn["deselect.png"] = deselect
    return drawn


def main():
    folder = Path(__file__).resolve().parent.parent / "services" / "images"
    for name, canvas in icons().items():
        (folder / name).write_bytes(canvas.png())


if __name__ == "__main__":
    main()
