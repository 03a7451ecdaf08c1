#!/usr/bin/env python3
"""Hostile scripts for tovrin-script: a table of known-bad lines, then seeded mutations of the
committed scenarios and of a recorded session. Every script must end by itself with 0, 1 or 2
(a malformed line: 2, naming its line), never with a signal, a sanitizer's report or a hang.
A hang is told by the processor time a script uses (tovrin-script --each stops a run at a
script's 60th second of it), never by the clock, so a busy machine cannot fail a sound script.

Usage: fuzz_scripts.py TOVRIN_SCRIPT SCENARIO_DIR WORK_DIR [COUNT [SEED]]

The same COUNT and SEED give the same scripts on every machine (Python's seeded Mersenne
Twister), so a failure can be run again: the failing scripts stay in WORK_DIR.
"""

import os
import random
import re
import shutil
import signal
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

COUNT = 2200
SEED = 16
SANITIZER = re.compile(rb"Sanitizer|runtime error|terminate called|Segmentation fault")
LINE_MESSAGE = re.compile(rb"^line (\d+): \S", re.M)
COMMANDS = [b"click", b"clickat", b"press", b"release", b"text", b"key", b"keydown", b"keyup",
            b"type", b"pressat", b"releaseat", b"moveto", b"wheel", b"ok", b"close", b"rand",
            b"seed", b"tick", b"wait", b"set", b"box", b"dump", b"shot", b"expect",
            b"expectfile", b"expectdump", b"writefile", b"expectshot"]
JSON_COMMANDS = {b"expect", b"expectfile", b"expectdump", b"writefile"}
# Counts a script may hold that are refused or end soon. A count the driver accepts but that
# runs for long (a tick of a million steps) is no fault, so none is drawn here.
NUMBERS = [b"0", b"-0", b"1", b"-1", b"7", b"640", b"-640", b"32767", b"65536", b"2147483647",
           b"-2147483648", b"2147483648", b"4294967296", b"1000000000000",
           b"18446744073709551615", b"18446744073709551616", b"-9223372036854775809",
           b"99999999999999999999999999", b"1e5", b"1e308", b"1e309", b"-1e309", b"nan", b"inf",
           b"-inf", b"0x10", b"+5", b"1.5", b"3.", b".5", b"", "\u0663".encode(), b"0" * 300 + b"1"]
ESCAPES = [b"\\u", b"\\u1", b"\\u12", b"\\u123", b"\\u12G4", b"\\uZZZZ", b"\\u+123", b"\\u-123",
           b"\\u 123", b"\\u0x12", b"\\uD800", b"\\u00e9", b"\\u263A", b"\\uFFFF", b"\\", b"\\x",
           b"\\b", b"\\f", b"\\/", b"\\0", b'"', b"\\u0000"]
DEPTHS = [2, 64, 255, 256, 257, 1000, 5000, 100000, 1000000]

# Known-bad lines: (what, script, exit status, text its message holds).
CASES = [
    ("a tick beyond the bound", b"tick 100000001\n", 2, b"line 1:"),
    ("a tick of 2^31 - 1", b"click cmdbestviewed\ntick 2147483647\n", 2, b"line 2:"),
    ("a tick of 10^12", b"tick 1000000000000\n", 2, b"line 1:"),
    ("a wait beyond the bound", b"wait 2147483647\n", 2, b"line 1:"),
    ("deep arrays", b"expect state.phase " + b"[" * 100000 + b"]" * 100000 + b"\n", 2,
     b"line 1:"),
    ("deep objects", b"expect state.phase " + b'{"a":' * 100000 + b"1" + b"}" * 100000 + b"\n",
     2, b"line 1:"),
    ("arrays left open", b"expectdump " + b"[" * 1000000 + b"\n", 2, b"line 1:"),
    ("a nesting just allowed", b"expect state.phase " + b"[" * 64 + b"]" * 64 + b"\n", 1,
     b"line 1:"),
    ("a \\u escape with a bad digit", b'expect state.phase "\\u12G4"\n', 2, b"line 1:"),
    ("a \\u escape cut short", b'writefile bal.tvn "\\u12"\n', 2, b"line 1:"),
    ("a \\u escape with a sign", b'expectfile bal.tvn "\\u+123"\n', 2, b"line 1:"),
    ("a \\u escape with a blank", b'expect state.phase "\\u 123"\n', 2, b"line 1:"),
    ("a \\u escape beyond a byte", b'expect state.phase "\\u263A"\n', 2, b"line 1:"),
    ("a byte as a \\u escape", b'writefile bal.tvn "\\u0037\\u00e9"\n'
     b'expectfile bal.tvn "7\xc3\xa9"\n', 1, b"line 2:"),
    ("a name found in the command word", b'writefile e "1"\nexpectfile e "1"\n', 0, b""),
    ("a file named by a letter of the command", b'writefile t "hello"\nexpectfile t "hello"\n',
     0, b""),
    ("an entry's text that repeats its name",
     b'text txtcoverage txtcoverage\nexpect text.txtcoverage "txtcove"\n', 0, b""),
    ("words parted by tabs", b'expect\tstate.phase\t""\n', 0, b""),
    ("a value that repeats the path", b'expect state.phase "state.phase"\n', 1, b"line 1:"),
    ("a field set to nan", b"set endbal nan\n", 2, b"line 1:"),
    ("a picture's corner at the int limit", b"expectshot startup.png 2147483647 0 640 480\n", 2,
     b"line 1:"),
]


def lines_of(text):
    return text.split(b"\n")


def words_of(line):
    return line.split()


class Mutator:
    def __init__(self, rng, corpus):
        self.rng = rng
        self.corpus = corpus

    def pick_line(self, lines, want=None):
        idx = [i for i, l in enumerate(lines) if l.strip() and not l.startswith(b"#")
               and (want is None or want(l))]
        return self.rng.choice(idx) if idx else None

    def flip_byte(self, lines):
        i = self.pick_line(lines)
        if i is None or not lines[i]:
            return
        l = bytearray(lines[i])
        l[self.rng.randrange(len(l))] = self.rng.choice([c for c in range(256) if c != 10])
        lines[i] = bytes(l)

    def insert_bytes(self, lines):
        i = self.pick_line(lines)
        if i is None:
            return
        at = self.rng.randrange(len(lines[i]) + 1)
        junk = bytes(self.rng.choice([c for c in range(256) if c != 10])
                     for _ in range(self.rng.randint(1, 4)))
        lines[i] = lines[i][:at] + junk + lines[i][at:]

    def delete_bytes(self, lines):
        i = self.pick_line(lines)
        if i is None or not lines[i]:
            return
        at = self.rng.randrange(len(lines[i]))
        lines[i] = lines[i][:at] + lines[i][at + self.rng.randint(1, 8):]

    def cut_line(self, lines):
        i = self.pick_line(lines)
        if i is not None:
            lines[i] = lines[i][:self.rng.randrange(len(lines[i]) + 1)]

    def duplicate_line(self, lines):
        i = self.pick_line(lines)
        if i is not None:
            lines[i:i] = [lines[i]] * self.rng.randint(1, 3)

    def delete_line(self, lines):
        i = self.pick_line(lines)
        if i is not None:
            del lines[i]

    def swap_lines(self, lines):
        i, j = self.pick_line(lines), self.pick_line(lines)
        if i is not None and j is not None:
            lines[i], lines[j] = lines[j], lines[i]

    def splice_line(self, lines):
        other = lines_of(self.rng.choice(self.corpus))
        j = self.pick_line(other)
        if j is not None:
            lines.insert(self.rng.randrange(len(lines) + 1), other[j])

    def number(self, lines):
        i = self.pick_line(lines, lambda l: re.search(rb"-?\d", l))
        if i is None:
            return
        spans = [m.span() for m in re.finditer(rb"-?\d+(?:\.\d+)?", lines[i])]
        a, b = self.rng.choice(spans)
        lines[i] = lines[i][:a] + self.rng.choice(NUMBERS) + lines[i][b:]

    def command(self, lines):
        i = self.pick_line(lines)
        if i is None:
            return
        w = words_of(lines[i])
        lines[i] = b" ".join([self.rng.choice(COMMANDS)] + w[1:])

    def count(self, lines):
        line = self.rng.choice([b"tick", b"wait", b"wheel 300 200", b"rand"]) + b" " + \
            self.rng.choice(NUMBERS)
        lines.insert(self.rng.randrange(len(lines) + 1), line)

    def json_value(self, lines):
        """The line's command and name, and the JSON after them."""
        i = self.pick_line(lines, lambda l: words_of(l)[0] in JSON_COMMANDS)
        if i is None:
            return None, b"", b""
        w = words_of(lines[i])
        keep = 1 if w[0] == b"expectdump" else 2
        m = re.match(rb"\s*" + rb"\s+".join(re.escape(x) for x in w[:keep]), lines[i])
        return i, lines[i][:m.end()] if m else lines[i], lines[i][m.end():] if m else b""

    def nest(self, lines):
        i, head, value = self.json_value(lines)
        if i is None:
            return
        d = self.rng.choice(DEPTHS)
        kind = self.rng.randrange(4)
        if kind == 0:
            value = b"[" * d + value + b"]" * d
        elif kind == 1:
            value = b'{"a":' * d + value + b"}" * d
        elif kind == 2:
            at = self.rng.randrange(len(value) + 1)
            value = value[:at] + b"[" * d + value[at:]
        else:
            value = b" " + b"[" * d + b"1" + b",[" * d
        lines[i] = head + value

    def escape(self, lines):
        i, head, value = self.json_value(lines)
        if i is None:
            return
        quotes = [m.end() for m in re.finditer(rb'"', value)] or [len(value)]
        at = self.rng.choice(quotes)
        at = min(len(value), at + self.rng.randrange(4))
        lines[i] = head + value[:at] + self.rng.choice(ESCAPES) + value[at:]

    def long_line(self, lines):
        i = self.pick_line(lines)
        if i is None:
            return
        w = words_of(lines[i]) or [b"x"]
        # A word of at most 100 bytes: a whole recorded dump repeated 200,000 times would be
        # gigabytes, a test of the fuzzer's memory rather than of the driver.
        word = self.rng.choice(w)[:100]
        lines[i] = lines[i] + (b" " + word) * self.rng.choice([100, 10000, 200000])

    def mutate(self, text):
        lines = lines_of(text)
        ops = [self.flip_byte, self.insert_bytes, self.delete_bytes, self.cut_line,
               self.duplicate_line, self.delete_line, self.swap_lines, self.splice_line,
               self.number, self.number, self.command, self.count, self.nest, self.nest,
               self.escape, self.escape, self.long_line]
        for _ in range(self.rng.randint(1, 3)):
            self.rng.choice(ops)(lines)
        return b"\n".join(lines)


def harmless(script):
    """Scripts name pictures by any path; a mutation must not write one outside the run's folder."""
    for line in lines_of(script):
        w = words_of(line)
        if len(w) > 1 and w[0] in (b"shot", b"expectshot") and w[1].startswith(b"/"):
            return False
    return True


def run_each(tool, files, jobs):
    """Runs the scripts with tovrin-script --each in `jobs` processes: {file: ending}, and the
    faults of the runs themselves. A script that ends its run (a crash, a sanitizer's report, the
    processor-time limit of a hang) gets the run's end as its own, and a new run goes on after it."""
    def run(chunk):
        endings, faults = {}, []
        while chunk:
            done = subprocess.run([tool, "--each", *map(str, chunk)], stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, check=False)
            for line in done.stdout.decode(errors="replace").splitlines():
                name, _, ending = line.rpartition(": ")
                endings[name] = ending
            left = [f for f in chunk if str(f) not in endings]
            if not left:
                # A leak is told when the run ends, after the last script.
                if done.returncode != 0 or SANITIZER.search(done.stderr):
                    faults.append(f"a run ended with {done.returncode}: "
                                  + done.stderr.decode(errors="replace")[:3000])
                break
            code = done.returncode
            endings[str(left[0])] = (f"the run ended with signal {-code}"
                                     + (" (it used too much processor time: a hang)"
                                        if -code == signal.SIGPROF else "") if code < 0 else
                                     f"the run ended with {code}: "
                                     + done.stderr.decode(errors="replace")[-500:])
            chunk = left[1:]
        return endings, faults

    endings, faults = {}, []
    with ThreadPoolExecutor(jobs) as pool:
        for part, more in pool.map(run, [files[k::jobs] for k in range(jobs)]):
            endings.update(part)
            faults += more
    return endings, faults


def status_of(ending):
    m = re.match(r"exit (\d+) \(", ending)
    return int(m.group(1)) if m else None


def judge(path, ending):
    """What is wrong with how the script at `path` ended, or None."""
    err = Path(str(path) + ".err").read_bytes()
    status = status_of(ending)
    if status is None:
        return f"{ending}; it said: {err[:1500].decode(errors='replace')}"
    if SANITIZER.search(err):
        return f"exit {status} with a report: {err[:1500].decode(errors='replace')}"
    if status not in (0, 1, 2):
        return f"exit {status}: {err[:500].decode(errors='replace')}"
    if status == 0 and err:
        return f"exit 0 but said: {err[:300].decode(errors='replace')}"
    if status != 0:
        found = LINE_MESSAGE.findall(err)
        lines = path.read_bytes().count(b"\n") + 1
        if not found or int(found[-1]) > lines:
            return f"exit {status} without naming a line of it: {err[:300].decode(errors='replace')}"
    return None


def recorded_session(tool, work):
    """A session in the form --record writes it, its closing checks taken from a run of it."""
    played = [b"# A session of tovrin, recorded with --record: tovrin-script replays it.",
              b"seed 23", b'writefile bal.tvn "500\\r\\n10\\r\\n3\\r\\n1\\r\\n"', b"tick 40",
              b"moveto 319 170", b"pressat 319 170 left", b"tick 3", b"releaseat 319 170 left",
              b"tick 20", b"pressat 327 77 left", b"releaseat 327 77 left", b"tick 5",
              b"type 30", b"keydown Return", b"keyup Return", b"tick 200", b"pressat 190 305 left",
              b"releaseat 190 305 left", b"keydown Right", b"tick 30", b"keyup Right",
              b"wheel 300 200 -3", b"tick 12", b"close"]
    folder = work / "recorded"
    folder.mkdir()
    (folder / "session.tvs").write_bytes(b"\n".join(played + [b"dump"]) + b"\n")
    done = subprocess.run([tool, "session.tvs"], cwd=folder, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, check=False)
    if done.returncode != 0:
        sys.exit(f"the recorded session does not run: {done.stderr.decode(errors='replace')}")
    history = (folder / "bal.tvn").read_bytes().decode("latin-1")
    quoted = '"' + history.replace("\\", "\\\\").replace('"', '\\"').replace(
        "\r", "\\r").replace("\n", "\\n") + '"'
    session = b"\n".join(played + [b"expectfile bal.tvn " + quoted.encode("latin-1"),
                                   b"expectdump " + done.stdout.strip().split(b"\n")[-1]]) + b"\n"
    (folder / "session.tvs").write_bytes(session)
    done = subprocess.run([tool, "session.tvs"], cwd=folder, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, check=False)
    if done.returncode != 0 or done.stdout or done.stderr:
        sys.exit(f"the recorded session does not replay: {done.stderr.decode(errors='replace')}")
    return session


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    tool, scenarios, work = os.path.abspath(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    count = int(sys.argv[4]) if len(sys.argv) > 4 else COUNT
    seed = int(sys.argv[5]) if len(sys.argv) > 5 else SEED
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)

    corpus = [p.read_bytes() for p in sorted(scenarios.glob("*.tvs"))]
    corpus.append(recorded_session(tool, work))
    rng = random.Random(seed)
    mutator = Mutator(rng, corpus)

    scripts = {}  # path: what it is
    for k, (what, text, _, _) in enumerate(CASES):
        scripts[work / f"case{k:02d}" / "s.tvs"] = (what, text)
    made = 0
    while made < count:
        # The recorded session, the kind of file players share, is one base in four.
        base = len(corpus) - 1 if rng.randrange(4) == 0 else rng.randrange(len(corpus) - 1)
        text = mutator.mutate(corpus[base])
        if not harmless(text):
            continue
        scripts[work / f"m{made:04d}" / "s.tvs"] = (f"mutation {made} of script {base}", text)
        made += 1
    for path, (_, text) in scripts.items():
        path.parent.mkdir()
        path.write_bytes(text)

    endings, faults = run_each(tool, list(scripts), max(1, min(2, os.cpu_count() or 1)))
    (work / "endings.txt").write_text("".join(f"{f}: {e}\n" for f, e in endings.items()))
    for k, (what, _, status, says) in enumerate(CASES):
        path = work / f"case{k:02d}" / "s.tvs"
        ending = endings[str(path)]
        err = Path(str(path) + ".err").read_bytes()
        if status_of(ending) != status or says not in err or SANITIZER.search(err):
            faults.append(f"{what} ({path}): {ending}, expected exit {status}; said "
                          f"{err[:300].decode(errors='replace')!r}")
    for path, (what, _) in scripts.items():
        if path.parent.name.startswith("m"):
            fault = judge(path, endings[str(path)])
            if fault:
                faults.append(f"{what} ({path}): {fault}")

    tally = {}
    for ending in endings.values():
        key = re.sub(r" \(.*", "", ending)
        tally[key] = tally.get(key, 0) + 1
    slowest = max(endings.items(), key=lambda e: float(re.search(r"\(([\d.]+) s\)", e[1]).group(1))
                  if re.search(r"\(([\d.]+) s\)", e[1]) else 1e9)
    print(f"{len(endings)} scripts ({len(CASES)} known-bad, {count} mutations, seed {seed}): "
          + ", ".join(f"{n} {k}" for k, n in sorted(tally.items())) + f"; slowest {slowest[1]}")
    for fault in faults[:40]:
        print("FAULT:", fault[:2000])
    if faults:
        print(f"{len(faults)} faults; the scripts stay in {work}")
        sys.exit(1)


if __name__ == "__main__":
    main()
