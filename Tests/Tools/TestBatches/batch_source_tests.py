#!/usr/bin/env python3
"""The batch writer and the clash scan, on small sources of their own.

    batch_source_tests.py <C++ compiler>

The batches are compiled and run with the real compiler: two files with the
same helpers in one unit, their code after the unnamed namespace, a quoted
include beside the source, and the file and line a message and __FILE__
name.
"""
import importlib.machinery
import os
import re
import subprocess
import sys
import tempfile
import textwrap
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
COMPILER = "c++"


def load(name):
    return importlib.machinery.SourceFileLoader(
        name.replace("-", "_"), os.path.join(ROOT, "scripts", name)).load_module()


batch_source = load("test-batch-source")
clashes = load("test-batch-clashes")

FIRST = r'''
#include "Shared.h"
namespace Game::Testing {
namespace {
constexpr const char* kGoldenPath = "first";
const char* Shown() { return kGoldenPath; }
struct Fixture { int value = 1; };
}  // namespace
const char* FirstShown() { return Shown(); }
int FirstValue() { return Fixture{}.value + SharedValue(); }
}  // namespace Game::Testing
'''

# The same names again (its code after the unnamed namespace names only what
# the first file does not define: what does is the scan's to keep apart), and
# what a reader of braces must not be fooled by.
SECOND = r'''
#include "Shared.h"
#include <cstring>
namespace Game::Testing {
namespace
{
constexpr const char* kGoldenPath = "second";
const char* Shown() { return kGoldenPath; }
struct Fixture { int value = 2; };
const char* SecondOnly() { return Shown(); }
const char* kText = R"x(namespace { } })x";  /* namespace { */
constexpr char kBrace = '}';
constexpr int kLarge = 1'000;
}
// namespace { is only a comment here
namespace {
int Reopened() { return Fixture{}.value + kLarge + (kBrace == '}') + int(std::strlen(kText)) - 17; }
}
const char* SecondShown() { return SecondOnly(); }
int SecondValue() { return Reopened() + SharedValue(); }
const char* SecondFile() { return __FILE__; }
int SecondLine() { return __LINE__; }
}
'''

SHARED = "#pragma once\ninline int SharedValue() { return 10; }\n"

MAIN = r'''
#include <cstdio>
namespace Game::Testing {
const char* FirstShown(); int FirstValue(); const char* SecondShown(); int SecondValue();
const char* SecondFile(); int SecondLine();
}
int main() {
  using namespace Game::Testing;
  std::printf("%s %s %d %d %s:%d\n", FirstShown(), SecondShown(), FirstValue(), SecondValue(),
              SecondFile(), SecondLine());
}
'''


class BatchWriterTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = os.path.join(self.folder.name, "checkout")
        self.build = os.path.join(self.root, "build", "default")
        os.makedirs(os.path.join(self.root, "Tests", "Area", "Deeper"))
        os.makedirs(self.build)
        self.write("Tests/Area/First.cpp", FIRST)
        self.write("Tests/Area/Deeper/Second.cpp", SECOND)
        self.write("Tests/Area/Shared.h", SHARED)
        self.write("Tests/Area/Deeper/Shared.h", SHARED)
        self.write("main.cpp", MAIN)

    def tearDown(self):
        self.folder.cleanup()

    def write(self, relative, text):
        with open(os.path.join(self.root, relative), "w", encoding="utf-8") as f:
            f.write(text)

    def write_batch(self, *files):
        batch = os.path.join(self.build, "Tests", "batches", "program", "batch_0.cpp")
        subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "test-batch-source"), batch,
                        self.root, "../..", *files], check=True)
        return batch

    def compile(self, *arguments):
        # As the build runs it: from the build folder, the root on the include path.
        return subprocess.run([COMPILER, "-std=c++20", "-Wall", "-Werror", "-I../..", *arguments],
                              cwd=self.build, capture_output=True, text=True)

    def test_files_with_the_same_helpers_compile_and_run_as_one_unit(self):
        batch = self.write_batch("Tests/Area/First.cpp", "Tests/Area/Deeper/Second.cpp")
        program = os.path.join(self.build, "program")
        result = self.compile(batch, "../../main.cpp", "-o", program)
        self.assertEqual(result.returncode, 0, result.stderr)
        shown = subprocess.run([program], capture_output=True, text=True, check=True).stdout
        line = SECOND.splitlines().index("int SecondLine() { return __LINE__; }") + 1
        self.assertEqual(shown, f"first second 11 1011 ../../Tests/Area/Deeper/Second.cpp:{line}\n")

    def test_a_message_names_the_real_file_and_line(self):
        self.write("Tests/Area/Broken.cpp", "namespace {\nint Fine() { return 1; }\n}\n"
                                            "int Broken() { return undeclared_name; }\n")
        batch = self.write_batch("Tests/Area/First.cpp", "Tests/Area/Broken.cpp")
        result = self.compile("-c", batch, "-o", os.devnull)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("../../Tests/Area/Broken.cpp:4:", result.stderr)

    def test_the_rewrite_keeps_every_line_where_it_was(self):
        text = batch_source.rewrite(SECOND, "Tests/Area/Deeper/Second.cpp", self.root)
        self.assertEqual(len(text.splitlines()), len(SECOND.splitlines()))
        self.assertEqual(text.count("namespace nuvra_file_Area_Deeper_Second {"), 2)
        self.assertEqual(text.count("} using namespace nuvra_file_Area_Deeper_Second; }"), 2)
        self.assertIn('#include "Tests/Area/Deeper/Shared.h"', text)
        self.assertIn("#include <cstring>", text)
        self.assertIn('R"x(namespace { } })x"', text)

    def test_an_unchanged_batch_is_left_as_it_was(self):
        batch = self.write_batch("Tests/Area/First.cpp", "Tests/Area/Deeper/Second.cpp")
        os.utime(batch, ns=(1_000_000_000, 1_000_000_000))
        self.write_batch("Tests/Area/First.cpp", "Tests/Area/Deeper/Second.cpp")
        self.assertEqual(os.stat(batch).st_mtime_ns, 1_000_000_000)
        self.write("Tests/Area/First.cpp", FIRST + "// changed\n")
        self.write_batch("Tests/Area/First.cpp", "Tests/Area/Deeper/Second.cpp")
        self.assertNotEqual(os.stat(batch).st_mtime_ns, 1_000_000_000)

    def test_unbalanced_sources_are_refused_by_name(self):
        self.write("Tests/Area/Open.cpp", "namespace {\nint Open() { return 1; }\n")
        result = subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "test-batch-source"),
                                 os.path.join(self.build, "batch.cpp"), self.root, "../..",
                                 "Tests/Area/Open.cpp"], capture_output=True, text=True)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("Tests/Area/Open.cpp", result.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.build, "batch.cpp")))


def scanned(text):
    with tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False) as f:
        f.write(textwrap.dedent(text))
    try:
        return clashes.scan(f.name)
    finally:
        os.unlink(f.name)


HELPER = "namespace T { namespace { int Shown() { return 1; } } }\n"


class ClashScanTest(unittest.TestCase):
    def test_which_neighbours_clash(self):
        cases = [
            ("each uses its own helper inside its unnamed namespace",
             HELPER, "namespace T { namespace { int Shown() { return 2; } int Use() { return Shown(); } } }",
             False),
            ("one uses a helper of the same name after its unnamed namespace",
             HELPER, "namespace T { namespace { int Shown() { return 2; } } int Use() { return Shown(); } }",
             True),
            ("one looks up, inside its unnamed namespace, a name the other defines",
             HELPER, "namespace T { namespace { int Use() { return Shown(); } } }", True),
            ("both define a name outside an unnamed namespace",
             "namespace T { int Count() { return 1; } }", "namespace T { int Count() { return 2; } }", True),
            ("a qualified or member use is no lookup of the helper",
             HELPER, "namespace T { int Use(S s) { return s.Shown() + Other::Shown(); } }", False),
            ("the same alias in both",
             "namespace T { namespace { using Clock = long; } }",
             "namespace T { using Clock = long; Clock Now(); }", False),
            ("a using-declaration would hide the neighbour's own outer name",
             "namespace T { namespace { using N::Clip; } }", "namespace T { int Use() { return Clip::Begin(); } }",
             True),
            ("the same using-declaration in both",
             "namespace T { namespace { using N::Clip; } }",
             "namespace T { namespace { using N::Clip; } int Use() { return Clip::Begin(); } }", False),
        ]
        for what, first, second, expected in cases:
            with self.subTest(what):
                self.assertEqual(clashes.clashes_between(scanned(first), scanned(second)), expected)
                self.assertEqual(clashes.clashes_between(scanned(second), scanned(first)), expected)

    def test_a_fixtures_source_and_the_tests_using_its_header(self):
        header = "Tests/Area/Fixture.h"

        def with_header(text):
            result = scanned(text)
            result.headers = {header}
            result.named.setdefault("MakeBoard", "header " + header)
            return result

        source = with_header("namespace T { int MakeBoard() { return 1; } }")
        user = with_header("namespace T { int Use() { return MakeBoard(); } }")
        # A helper of the header's name in an unnamed namespace is another entity.
        shadowing = with_header("namespace T { namespace { int MakeBoard() { return 2; } } }")
        for first, second, expected in ((source, user, False), (user, source, False),
                                        (shadowing, user, True), (user, shadowing, True)):
            with self.subTest(expected=expected):
                self.assertEqual(clashes.clashes_between(first, second), expected)

    def test_what_a_file_leaves_behind(self):
        left = scanned("#define CHECKED(x) x\nnamespace T { namespace { using namespace std::chrono; } }\n"
                       "using namespace ::Game;\nvoid f() { using namespace Local; }\n")
        self.assertEqual(left.leaks, {"#define CHECKED"})
        self.assertEqual(left.directives, {"std::chrono", "Game"})
        tidy = scanned("#define CHECKED(x) x\n#undef CHECKED\n")
        self.assertEqual(tidy.leaks, set())


class LibraryListsTest(unittest.TestCase):
    """The lists of a library's batches, written for a small checkout."""

    FILES = {
        # A using-directive reaches the headers later files include first.
        "Lib/Area/Directive.cpp": "namespace L { using namespace Other; int A() { return 1; } }\n",
        # A constant of its unnamed namespace, which a neighbour's header uses.
        "Lib/Area/Helper.cpp": "namespace L { namespace { constexpr int kBytes = 16; } int B() { return kBytes; } }\n",
        "Lib/Area/Layout.h": "#pragma once\n#include \"Lib/Area/Sizes.h\"\n",
        "Lib/Area/Sizes.h": "#pragma once\nnamespace L { constexpr int kBytes = 8; inline int Size() { return kBytes; } }\n",
        "Lib/Area/User.cpp": "#include \"Layout.h\"\nnamespace L { int C() { return Size(); } }\n",
        # A using-declaration of an engine type that a header names too.
        "Lib/Area/Named.cpp": "namespace L { namespace { using N::Clip; } int D() { return Clip::Begin(); } }\n",
        "Lib/Area/Clips.h": "#pragma once\nnamespace L { inline int E() { return Clip::Begin(); } }\n",
        "Lib/Area/ClipUser.cpp": "#include \"Lib/Area/Clips.h\"\nnamespace L { int F() { return E(); } }\n",
    }

    def test_header_uses_and_directives(self):
        with tempfile.TemporaryDirectory() as root:
            for path, text in self.FILES.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w") as f:
                    f.write(text)
            listing = os.path.join(root, "build", "batches", "nuvra_lib", "sources.txt")
            os.makedirs(os.path.dirname(listing))
            with open(listing, "w") as f:
                f.write("\n".join(p for p in self.FILES if p.endswith(".cpp")) + "\n")
            settings = dict(clashes.SETS[1], output=os.path.join(root, "SourceBatches.cmake"))
            saved = clashes.ROOT
            clashes.ROOT = root
            try:
                clashes.write_lists(os.path.join(root, "build"), settings)
            finally:
                clashes.ROOT = saved
            with open(settings["output"]) as f:
                written = f.read()
        alone = re.search(r"set\(NUVRA_UNBATCHED_SOURCES\n(.*?)\)", written, re.S).group(1).split()
        pairs = re.findall(r'^  "(.*)"$', written, re.M)
        self.assertEqual(alone, ["Lib/Area/Directive.cpp"])
        # The header reached through another, found beside the source.
        self.assertEqual(pairs, ["Lib/Area/Helper.cpp|Lib/Area/User.cpp"])


if __name__ == "__main__":
    if len(sys.argv) > 1:
        COMPILER = sys.argv.pop(1)
    unittest.main()
