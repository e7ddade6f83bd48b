#!/usr/bin/env python3
"""Tests of gallery.py: the check catches every way docs/images/gallery can go wrong, and
the sheet tiles the blend pictures at half size in order."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gallery  # noqa: E402
from compare_pictures import read_png, write_png  # noqa: E402


def picture(folder, name, colour, size=(4, 2)):
    write_png(os.path.join(folder, name), size[0], size[1], [bytes(colour)] * (size[0] * size[1]))


class CheckTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.fresh = os.path.join(self.tmp.name, "fresh")
        self.kept = os.path.join(self.tmp.name, "kept")
        os.makedirs(self.fresh)
        for name, colour in (("before.png", (1, 2, 3)), ("ixProcFlip.png", (4, 5, 6)),
                             ("blend-sheet.png", (7, 8, 9)), ("blend-00-Normal.png", (9, 9, 9))):
            picture(self.fresh, name, colour)
        gallery.update(self.fresh, self.kept)

    def tearDown(self):
        self.tmp.cleanup()

    def test_update_keeps_only_the_pictures_the_reference_shows(self):
        self.assertEqual(sorted(os.listdir(self.kept)), ["before.png", "blend-sheet.png", "ixProcFlip.png"])
        self.assertEqual(gallery.check(self.fresh, self.kept), 0)

    def test_each_fault_fails(self):
        faults = {
            "missing": lambda: os.remove(os.path.join(self.kept, "ixProcFlip.png")),
            "stale": lambda: picture(self.kept, "ixProcFlip.png", (4, 5, 7)),
            "resized": lambda: picture(self.kept, "before.png", (1, 2, 3), (2, 2)),
            "no longer made": lambda: picture(self.kept, "ixGone.png", (0, 0, 0)),
            "new action": lambda: picture(self.fresh, "ixNew.png", (0, 0, 0)),
        }
        for name, spoil in faults.items():
            with self.subTest(name):
                gallery.update(self.fresh, self.kept)
                spoil()
                self.assertEqual(gallery.check(self.fresh, self.kept), 1)
                for extra in ("ixNew.png",):
                    if os.path.exists(os.path.join(self.fresh, extra)):
                        os.remove(os.path.join(self.fresh, extra))

    def test_sheet_tiles_at_half_size_in_order(self):
        folder = os.path.join(self.tmp.name, "blends")
        os.makedirs(folder)
        for i in range(9):  # two rows: eight and one
            picture(folder, f"blend-{i:02d}-X.png", (i * 10, 0, 0), (4, 2))
        gallery.sheet(folder)
        width, height, pixels = read_png(os.path.join(folder, "blend-sheet.png"))
        cols, gap = gallery.COLUMNS, gallery.GAP
        self.assertEqual((width, height), (cols * 2 + (cols + 1) * gap, 2 * 1 + 3 * gap))
        self.assertEqual(pixels[gap * width + gap + 3 * (2 + gap)], bytes((30, 0, 0)))
        self.assertEqual(pixels[(2 * gap + 1) * width + gap], bytes((80, 0, 0)))
        self.assertEqual(pixels[0], gallery.BACKGROUND)


if __name__ == "__main__":
    unittest.main()
