#!/usr/bin/env python3
"""The documented commands' shards: every block in exactly one, dealt by the
frames its commands play, in the order the text holds them."""
import importlib.machinery
import os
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


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
