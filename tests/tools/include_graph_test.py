#!/usr/bin/env python3
"""Tests of tools/include_graph.py on small trees written for each case."""

import contextlib
import importlib.util
import io
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "tools", "include_graph.py")
module_info = importlib.util.spec_from_file_location("include_graph", SCRIPT)
include_graph = importlib.util.module_from_spec(module_info)
module_info.loader.exec_module(include_graph)


def write_tree(root, files):
    for path, includes in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write("".join('#include "%s"\n' % i for i in includes))
            out.write("#include <vector>\n")


def run(files, *args):
    """(exit status, printed report) of the script on a tree of the given files and their includes."""
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, files)
        printed = io.StringIO()
        with contextlib.redirect_stdout(printed), contextlib.redirect_stderr(printed):
            status = include_graph.main(["--root", root, *args])
        return status, printed.getvalue()


class IncludeGraphTest(unittest.TestCase):
    def test_cycles_are_found_and_fail_the_check_of_their_folder_only(self):
        cases = [
            dict(name="a .cpp and the other unit's header, both ways",
                 files={"editor/ui/Window.cpp": ["editor/ui/Window.h", "editor/ui/Menus.h"],
                        "editor/ui/Window.h": [],
                        "editor/ui/Menus.cpp": ["editor/ui/Menus.h", "editor/ui/Window.h"],
                        "editor/ui/Menus.h": []},
                 report="editor/ui: unit cycle among Menus, Window"),
            dict(name="headers that include each other",
                 files={"editor/ui/A.h": ["editor/ui/B.h"], "editor/ui/B.h": ["A.h"]},
                 report="editor/ui: header cycle among A.h, B.h"),
            dict(name="a loop through a second folder",
                 files={"editor/ui/View.cpp": ["engine/core/Model.h"],
                        "editor/ui/View.h": [],
                        "engine/core/Model.cpp": ["editor/ui/View.h"],
                        "engine/core/Model.h": []},
                 report="engine/core: unit cycle among editor/ui/View, Model"),
        ]
        for case in cases:
            with self.subTest(case["name"]):
                files = dict(case["files"], **{"calc/core/Calc.cpp": []})
                status, text = run(files, "--check", "editor/ui")
                self.assertEqual(status, 1, text)
                self.assertIn(case["report"], text)
                self.assertRegex(text, r"check editor/ui: \d cycle\(s\)")
                status, text = run(files, "--check", "calc")
                self.assertEqual(status, 0, text)
                self.assertIn("check calc: no cycle", text)

    def test_a_tree_without_loops_passes(self):
        files = {"editor/ui/Window.cpp": ["editor/ui/Window.h", "editor/ui/Menus.h"],
                 "editor/ui/Window.h": ["editor/ui/Services.h"],
                 "editor/ui/Menus.cpp": ["editor/ui/Menus.h", "editor/ui/Services.h"],
                 "editor/ui/Menus.h": [],
                 "editor/ui/Services.h": [],
                 "editor/ui/Settings.cpp": ["Services.h", "<not/a/tree/file.h>", "generated/ui_Form.h"]}
        status, text = run(files, "--check", "editor/ui", "--all")
        self.assertEqual(status, 0, text)
        self.assertIn("0 unit cycle(s), 0 header cycle(s)", text)
        self.assertIn("editor/ui: no cycle", text)

    def test_checking_a_folder_without_sources_fails(self):
        status, text = run({"editor/ui/A.cpp": []}, "--check", "editor/iu")
        self.assertEqual(status, 1)
        self.assertIn("check editor/iu: no source file there", text)


if __name__ == "__main__":
    unittest.main()
