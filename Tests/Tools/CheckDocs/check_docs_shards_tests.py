#!/usr/bin/env python3
"""The documented commands' shards: every block in exactly one, dealt by the
frames its commands play, in the order the text holds them; and the blocks
played twice, left to a run of their own that compares the two plays."""
import importlib.machinery
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
check_docs = importlib.machinery.SourceFileLoader(
    "check_docs", os.path.join(ROOT, "scripts", "check-docs")).load_module()


def document(frames_of_blocks):
    """A markdown text of one sh block per entry, each a list of -frames counts (None: a tool)."""
    parts = []
    for commands in frames_of_blocks:
        parts.append("```sh")
        for frames in commands:
            parts.append("build/default/Tools/tool --check" if frames is None
                         else f"scripts/run -replay R -frames {frames}   # a note -frames 99999")
        parts.append("```")
    return "\n".join(parts) + "\n"


def read(frames_of_blocks):
    with tempfile.NamedTemporaryFile("w", suffix=".md", delete=False) as handle:
        handle.write(document(frames_of_blocks))
    try:
        return check_docs.read_blocks(handle.name)
    finally:
        os.remove(handle.name)


class Shards(unittest.TestCase):
    def test_a_block_is_in_one_shard_and_the_long_ones_do_not_meet(self):
        # Dealt by count, four shards would put both long blocks (0 and 4)
        # into shard 0.
        blocks = read([[4000], [100], [100], [100], [3000], [100, 100], [None], [50], [2000, 200]])
        start = check_docs.START_COST_FRAMES
        for shards in (1, 3, 4, len(blocks), len(blocks) + 2):
            with self.subTest(shards=shards):
                dealt = [check_docs.shard_blocks(blocks, shard, shards) for shard in range(shards)]
                lines = sorted(block.line for shard in dealt for block in shard)
                self.assertEqual(lines, sorted(block.line for block in blocks))
                for shard in dealt:
                    self.assertEqual([block.line for block in shard], sorted(block.line for block in shard))
                loads = [sum(check_docs.block_cost(block) for block in shard) for shard in dealt]
                largest = max(check_docs.block_cost(block) for block in blocks)
                total = sum(loads)
                # Longest first to the cheapest shard: no shard passes the
                # even share by more than one block.
                self.assertLessEqual(max(loads), max(largest, total // shards + largest))
                if shards >= 4:
                    self.assertEqual(max(loads), 4000 + start)
        self.assertEqual(check_docs.block_cost(blocks[5]), 200 + 2 * start)
        self.assertEqual(check_docs.block_cost(blocks[6]), start)

    def test_an_unreadable_frame_count_costs_the_start_only(self):
        blocks = read([[1]])
        blocks[0].commands = ["scripts/run -frames", "scripts/run -frames many", "scripts/run 'unclosed",
                              "scripts/run -frames 10 -effect"]
        self.assertEqual(check_docs.block_cost(blocks[0]), 3 * check_docs.START_COST_FRAMES + 10 + check_docs.START_COST_FRAMES)

    def test_a_frame_through_image_effects_costs_more_for_each(self):
        blocks = read([[1]])
        start, effect = check_docs.START_COST_FRAMES, check_docs.EFFECT_COST_FRAMES
        for effects, factor in (("", 1), ("-effect Bloom", 1 + effect), ("-effect Bloom,Twirl,Fog", 1 + 3 * effect)):
            with self.subTest(effects=effects):
                blocks[0].commands = [f"scripts/run -replay R -frames 120 {effects}"]
                self.assertEqual(check_docs.block_cost(blocks[0]), start + 120 * factor)


# A stand-in game for the two-play check: it logs "Flow state: Title" and an
# "-effect"-like line naming the flavour it was given, and writes the asked
# frame into -out. "pid" logs its process id, "frame" writes it into the
# frame, "exit" exits 3 on whichever play comes second (the first leaves a
# mark).
FAKE_GAME = """#!/usr/bin/env python3
import os, sys
words = sys.argv[1:]
flavour = words[words.index("-flavour") + 1]
out = words[words.index("-out") + 1]
frame = words[words.index("-pngframes") + 1]
print("Flow state: Title")
print("Object at 0x%x" % id(words))
if flavour == "pid":
    print("process", os.getpid())
os.makedirs(out, exist_ok=True)
with open(os.path.join(out, "frame_" + frame + ".png"), "w") as handle:
    handle.write("pixels %d" % (os.getpid() if flavour == "frame" else 7))
if flavour == "exit":
    mark = os.path.join(os.path.dirname(os.path.abspath(__file__)), "played")
    try:
        os.mkdir(mark)
    except FileExistsError:
        sys.exit(3)
"""


class PlayedTwice(unittest.TestCase):
    def setUp(self):
        self.build = tempfile.mkdtemp(prefix="check-docs-twice-")
        os.makedirs(os.path.join(self.build, "Game"))
        game = os.path.join(self.build, "Game", "nuvra-game")
        with open(game, "w") as handle:
            handle.write(FAKE_GAME)
        os.chmod(game, os.stat(game).st_mode | stat.S_IXUSR)
        self.addCleanup(shutil.rmtree, self.build, True)

    def text(self, flavour, twice="walk"):
        text = (f"```sh\nscripts/run -flavour {flavour} -pngframes 5\n```\n<!-- expect: Flow state: Title -->\n"
                + (f"<!-- twice: {twice} -->\n" if twice else ""))
        with tempfile.NamedTemporaryFile("w", suffix=".md", delete=False) as handle:
            handle.write(text)
        self.addCleanup(os.remove, handle.name)
        return handle.name

    def block(self, flavour, twice="walk"):
        return check_docs.read_blocks(self.text(flavour, twice))[0]

    def test_the_two_plays_must_match(self):
        # Addresses vary between plays and are no difference; a process id
        # in the log, a frame's bytes or an exit code of one play are.
        for flavour, wanted in (("same", None), ("pid", "the two logs differ"),
                                ("frame", "frame_5.png differs between the runs"),
                                ("exit", "run exited 3")):
            with self.subTest(flavour=flavour):
                shutil.rmtree(os.path.join(self.build, "Game", "played"), ignore_errors=True)
                failures = check_docs.run_block(self.block(flavour), self.build)
                if wanted is None:
                    self.assertEqual(failures, [])
                else:
                    self.assertTrue(any(wanted in failure for failure in failures), failures)

    def test_a_block_played_once_is_not_compared(self):
        self.assertEqual(check_docs.run_block(self.block("frame", twice=None), self.build), [])

    def test_a_block_played_twice_is_in_no_shard_and_alone_in_its_run(self):
        once, walk, boss = self.block("same", twice=None), self.block("same"), self.block("same", "boss")
        self.assertEqual((once.twice, walk.twice, boss.twice), (None, "walk", "boss"))
        blocks = [once, walk, boss]
        self.assertEqual(check_docs.pick_blocks(blocks, 0, 1, True, None), [once])
        self.assertEqual(check_docs.pick_blocks(blocks, 0, 2, True, None) +
                         check_docs.pick_blocks(blocks, 1, 2, True, None), [once])
        self.assertEqual(check_docs.pick_blocks(blocks, 0, 1, False, "walk"), [walk])
        self.assertEqual(check_docs.pick_blocks(blocks, 0, 1, False, "boss"), [boss])
        self.assertEqual(check_docs.pick_blocks(blocks, 0, 1, False, None), blocks)

    def test_a_name_no_block_is_played_twice_under_fails_the_run(self):
        document = self.text("same")
        for name, code in (("walk", 0), ("walks", 1)):
            with self.subTest(name=name):
                done = subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "check-docs"), "--build",
                                       self.build, "--twice", name, document], capture_output=True, text=True)
                self.assertEqual(done.returncode, code, done.stdout + done.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
