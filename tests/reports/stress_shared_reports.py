#!/usr/bin/env python3
"""Many real players on one shared report of each kind, a number of them killed with SIGKILL.

For each report kind (text, delimited, HTML, report archive) a fresh folder gets one report,
under an extension of its own. `--writers` slots each owe `--respondents` reports; a slot runs
report_writer processes (one report after the other, each confirmed by a "written=" line) and,
when one is killed, starts a new one, under a new name prefix, for what it still owes. Until
`--kills` kills have landed, each new writer is given a moment to die at, drawn at random within
the time its first few reports should take (as long as the last reports took, waits included),
and is killed then with SIGKILL, sent by a thread of its own so that it lands at that moment
however busy the machine is: in waits, under locks, in the middle of writes. A slot whose
respondents are all confirmed while kills are still to land (the pace was misjudged: its writer
was done before its moment came, or was killed only after its last report) takes a few more
respondents for a new writer, with a kill planned, so that the kills land however the pace
goes. The text and delimited reports carry a long typed answer (`--padding`), so that they are
written in several pieces and can be torn. Then:

- every report a writer confirmed is in the file exactly once, no respondent twice, every
  record whole (a report a writer wrote but was killed before confirming may be there, once);
- nothing but the report (and, for HTML, the detail pages its rows link to) is left in the
  folder: no lock file, recovery file, temporary file, rewrite copy or unlinked page;
- no writer waited for anything but live writers' work: the run never stood still, that is no
  stretch of it longer than `--gap` seconds passed without a report being confirmed (a lock
  left by a killed writer that nobody took over would stop every writer for the time-out, 45
  seconds, or the stale age, 300). The longest and the 99th-percentile report times, waits
  included, are printed beside one writer's report alone on a copy of the grown file.

Prints the figures of each kind; the exit status is 1 when anything failed.
"""

import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

KINDS = {
    "text": "esito.dat",
    "delimited": "classe.csv",
    "html": "esito.html",
    "archive": "classe.zip",
}
NAME = re.compile(r"W\d\dg\d+-\d+")
TEXT_START = b"*" * 80 + b"\r\nRapporto di Quorilo Player 2000 (creato "


class Writer:
    """One report_writer process and what it printed."""

    def __init__(self, run, count, prefix, die_in):
        self.run = run
        self.prefix = prefix
        self.die_in = die_in
        self.lines = []
        command = [run.args.writer, run.kind, run.path, str(count), prefix, "--timings",
                   "--timeout", "600"] + run.options
        if die_in is not None:
            command += ["--die-in", str(int(die_in * 1e6))]
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, env=run.env)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for raw in self.process.stdout:
            line = raw.decode("utf-8", "replace").rstrip("\n")
            self.lines.append(line)
            if line.startswith("written=") and line != "written=":
                self.run.confirmations.append(time.monotonic())
            elif line.startswith("took="):
                self.run.recent.append(float(line[5:]) / 1000.0)

    def finish(self):
        status = self.process.wait()
        self.reader.join()
        return status

    def confirmed(self):
        """The respondents this process confirmed, in order (None for a report given up), and
        the milliseconds each took."""
        names, took = [], []
        for line in self.lines:
            if line == "written=":
                names.append(None)
            elif line.startswith("written="):
                names.append("%s-%d" % (self.prefix, sum(1 for n in names if n) + 1))
            elif line.startswith("took="):
                took.append(float(line[5:]))
        return names, took


class Run:
    def __init__(self, args, kind, folder, env):
        self.args, self.kind, self.folder, self.env = args, kind, folder, env
        self.path = os.path.join(folder, KINDS[kind])
        self.options = [] if kind in ("html", "archive") else ["--padding", str(args.padding)]
        self.lock = threading.Lock()
        self.kills = 0  # landed
        self.pending = 0  # planned, not landed yet
        self.added = 0  # writers given more respondents for kills still to land
        self.extra = 0  # respondents owed beyond writers * respondents, for those
        self.processes = 0
        self.confirmed = []
        self.took = []
        self.failures = []
        self.confirmations = []  # when reports were confirmed
        self.recent = []  # the seconds reports took, waits included, as they come
        # A kill lands within a writer's first so many reports: the kills then spread over the
        # whole run instead of ending with the first writers' last reports.
        self.spread = max(1, args.writers * args.respondents // max(1, 2 * args.kills))
        self.pace = 0.001

    def report_time(self):
        took = self.recent[-50:]
        if len(took) < 5:
            return self.pace * self.args.writers
        return sum(took) / len(took)

    def plan_death(self, owed):
        with self.lock:
            if self.kills + self.pending >= self.args.kills:
                return None
            self.pending += 1
        return random.uniform(0, min(owed, self.spread) * self.report_time())

    def more_respondents(self):
        """For a slot done with its respondents: how many more a new writer owes, for kills
        still to land (none once they will). Bounded, so that kills that never land end the
        run as a failure."""
        with self.lock:
            if (self.kills + self.pending >= self.args.kills
                    or self.added >= 10 * self.args.kills):
                return 0
            self.added += 1
            self.extra += self.spread
        return self.spread

    def slot(self, number):
        owed = self.args.respondents
        generation = 0
        while owed > 0:
            generation += 1
            writer = Writer(self, owed, "W%02dg%d" % (number, generation), self.plan_death(owed))
            status = writer.finish()
            names, took = writer.confirmed()
            with self.lock:
                self.processes += 1
                if writer.die_in is not None:
                    self.pending -= 1
                if status == -signal.SIGKILL:
                    self.kills += 1
                self.confirmed += [n for n in names if n]
                self.took += took
            if None in names:
                self.failures.append("%s gave a report up: %s" % (writer.prefix, writer.lines))
                return
            owed -= len(names)
            if status != -signal.SIGKILL and (status != 0 or owed > 0):
                self.failures.append("%s ended with %s owing %d: %s"
                                     % (writer.prefix, status, owed, writer.lines[-5:]))
                return
            if owed == 0:
                owed = self.more_respondents()

    def run(self):
        # One writer's pace alone, before any kill is planned.
        alone = os.path.join(self.folder + "-pace", KINDS[self.kind])
        os.mkdir(os.path.dirname(alone))
        out = subprocess.run([self.args.writer, self.kind, alone, "10", "P", "--timings"]
                             + self.options, capture_output=True, env=self.env)
        took = [float(l[5:]) for l in out.stdout.decode().splitlines() if l.startswith("took=")]
        self.pace = max(0.00005, sum(took) / 1000.0 / max(1, len(took)))

        self.started = time.monotonic()
        slots = [threading.Thread(target=self.slot, args=(n,))
                 for n in range(1, self.args.writers + 1)]
        for thread in slots:
            thread.start()
        for thread in slots:
            thread.join()
        self.ended = time.monotonic()

    def longest_stand_still(self):
        times = sorted([self.started] + self.confirmations + [self.ended])
        return max(b - a for a, b in zip(times, times[1:]))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def check_text(run):
    data = read(run.path)
    blocks = []
    at = 0
    while at < len(data):
        if not data.startswith(TEXT_START, at):
            return [], ["bytes that are no block at offset %d: %r" % (at, data[at:at + 80])]
        following = data.find(b"\r\n" + TEXT_START, at + 1)
        end = len(data) if following < 0 else following + 2
        blocks.append(data[at:end])
        at = end
    problems = []
    names = []
    shape = None
    for block in blocks:
        text = block.decode("latin-1")
        found = set(NAME.findall(text))
        if len(found) != 1:
            problems.append("a block with the names %s" % sorted(found))
            continue
        name = found.pop()
        names.append(name)
        same = text.replace(name, "@")
        shape = shape or same
        if same != shape or not block.endswith(b"\r\n\r\n\r\n"):
            problems.append("a block of another shape (%s)" % name)
    return names, problems


def fields_of(line):
    cells = re.findall(rb'"((?:[^"]|"")*)"', line)
    return [c.replace(b'""', b'"').decode("latin-1") for c in cells]


def check_delimited(run):
    data = read(run.path)
    problems = []
    if not data.endswith(b"\r\n"):
        problems.append("the file does not end with a line end")
    lines = data[:-2].split(b"\r\n") if data else []
    if not lines or not lines[0].startswith(b'"Nome file"'):
        return [], ["no header line first"]
    width = len(fields_of(lines[0]))
    names = []
    for line in lines[1:]:
        cells = fields_of(line)
        found = [c for c in cells if NAME.fullmatch(c)]
        if line == lines[0]:
            problems.append("a second header line")
        elif len(cells) != width or len(found) != 1 or b"\n" in line:
            problems.append("a torn or foreign line: %r" % line[:100])
        else:
            names.append(found[0])
    return names, problems


def check_html(run):
    data = read(run.path).decode("latin-1")
    problems = []
    count = re.search(r"<!--QopUsers=(\d{5})-->", data)
    rows = re.findall(r'<tr>\r\n<td width="5" bgcolor="#(?:E6E6FF|F4F4FF)".*?</tr>', data, re.S)
    names, links = [], []
    for row in rows:
        found = NAME.findall(row)
        link = re.search(r'<a href="([^"]+)">Dettagli\.\.\.</a>', row)
        if len(found) != 1 or not link:
            problems.append("a row without one name and a link")
            continue
        names.append(found[0])
        links.append(link.group(1))
        page = os.path.join(run.folder, link.group(1))
        if not os.path.isfile(page) or found[0] not in read(page).decode("latin-1"):
            problems.append("the page %s is not %s's" % (link.group(1), found[0]))
    if not count or int(count.group(1)) != len(rows):
        problems.append("the count %s for %d rows" % (count and count.group(1), len(rows)))
    if len(set(links)) != len(links):
        problems.append("a page linked twice")
    if not data.rstrip().endswith("</html>"):
        problems.append("the report does not end with </html>")
    return names, problems, set(links)


def check_archive(run):
    out = subprocess.run([run.args.writer, "archive-list", run.path, "-"],
                         capture_output=True, env=run.env)
    if out.returncode != 0:
        return [], ["the archive cannot be read back"]
    names, entries = [], []
    for line in out.stdout.decode("utf-8").splitlines():
        if line.startswith("entry="):
            entry, _, tag = line[6:].partition(" ")
            entries.append(entry.lower())
            names.append(tag)
    problems = []
    if len(set(entries)) != len(entries):
        problems.append("two entries of one name")
    if any(not NAME.fullmatch(n) for n in names):
        problems.append("a document without its respondent")
    return names, problems


def slowest_alone(run, scratch):
    """The longest one report takes one writer alone, on a copy of the grown report."""
    folder = os.path.join(scratch, "alone-" + run.kind)
    os.mkdir(folder)
    copy = os.path.join(folder, KINDS[run.kind])
    shutil.copy(run.path, copy)
    out = subprocess.run([run.args.writer, run.kind, copy, "3", "A", "--timings"] + run.options,
                         capture_output=True, env=run.env)
    took = [float(l[5:]) for l in out.stdout.decode().splitlines() if l.startswith("took=")]
    return max(took) if took else 0


def check(run, scratch):
    problems = list(run.failures)
    linked = set()
    if run.kind == "text":
        names, found = check_text(run)
    elif run.kind == "delimited":
        names, found = check_delimited(run)
    elif run.kind == "html":
        names, found, linked = check_html(run)
    else:
        names, found = check_archive(run)
    problems += found
    seen = {}
    for name in names:
        seen[name] = seen.get(name, 0) + 1
    twice = sorted(n for n, c in seen.items() if c > 1)
    lost = sorted(n for n in run.confirmed if n not in seen)
    if twice:
        problems.append("respondents twice: %s" % twice[:10])
    if lost:
        problems.append("confirmed respondents lost: %s" % lost[:10])
    if len(run.confirmed) != run.args.writers * run.args.respondents + run.extra:
        problems.append("%d reports confirmed" % len(run.confirmed))
    left = sorted(set(os.listdir(run.folder)) - {KINDS[run.kind]} - linked)
    if left:
        problems.append("left in the folder: %s" % left[:10])
    if run.kills < run.args.kills:
        problems.append("only %d of %d kills landed" % (run.kills, run.args.kills))
    still = run.longest_stand_still()
    if still > run.args.gap:
        problems.append("the run stood still for %.1f s" % still)
    alone = slowest_alone(run, scratch)
    took = sorted(run.took)
    longest = took[-1] if took else 0
    p99 = took[int(len(took) * 0.99)] if took else 0
    unconfirmed = len(names) - len(set(run.confirmed) & set(names))
    print("%-9s %3d confirmed, %3d kills in %3d processes (%d given more respondents), %2d "
          "unconfirmed kept; report time max %5.0f ms, p99 %5.0f ms, alone %4.0f ms; longest "
          "stand-still %4.0f ms; %5.1f s: %s"
          % (run.kind, len(run.confirmed), run.kills, run.processes, run.added, unconfirmed,
             longest, p99, alone, still * 1000, run.ended - run.started,
             "ok" if not problems else "FAILED"))
    for problem in problems:
        print("    " + problem)
    sys.stdout.flush()
    return not problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--writer", default=os.path.join(here, "../../build/bin/report_writer"))
    parser.add_argument("--writers", type=int, default=20)
    parser.add_argument("--respondents", type=int, default=30)
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--padding", type=int, default=100000,
                        help="characters added to each text and delimited report")
    parser.add_argument("--gap", type=float, default=5.0,
                        help="the longest the run may go without a confirmed report")
    parser.add_argument("--kinds", default=",".join(KINDS))
    parser.add_argument("--seed", type=int, default=None)
    args = parser.parse_args()
    args.writer = os.path.abspath(args.writer)
    if args.seed is not None:
        random.seed(args.seed)
    if not os.access(args.writer, os.X_OK):
        print("no report_writer at %s" % args.writer)
        return 2
    scratch = tempfile.mkdtemp(prefix="stress_shared_reports-")
    ok = True
    try:
        env = dict(os.environ, TMPDIR=scratch, LC_ALL="C.UTF-8", QT_QPA_PLATFORM="offscreen")
        for kind in args.kinds.split(","):
            folder = os.path.join(scratch, kind)
            os.mkdir(folder)
            run = Run(args, kind, folder, env)
            run.run()
            ok = check(run, scratch) and ok
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
