"""node.py -- what the kill tests share: a work folder whose path holds no command word,
tessera run on a node (to its end, killed after a delay, at a toss hook or right after a
chosen file-system call), its log, and the readers of the node's files."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import zlib

# tessera finds its command words anywhere in its command line, the node's path included.
COMMAND_WORDS = ("SCAN", "PURGE", "ANNOUNCE", "TOSS", "DEBUG")


class Failure(Exception):
    """A broken promise found on the node: the kill point fails with this text."""


def safe_temp_dir(prefix):
    """A fresh folder on /dev/shm when there is one: a kill leaves the page cache as it was,
    so a disk only adds the time of the toss's sync barriers."""
    base = "/dev/shm" if os.access("/dev/shm", os.W_OK) and not os.environ.get("TMPDIR") else None
    while True:
        path = tempfile.mkdtemp(prefix=prefix, dir=base)
        if not any(word in path.upper() for word in COMMAND_WORDS):
            return path
        os.rmdir(path)


def crc_text(data):
    return "%08X" % (zlib.crc32(data) & 0xFFFFFFFF)


def write_lines(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write("".join(line + "\r\n" for line in lines).encode("cp866"))


def write_tic(inbound, name, file_name, area, data, sender, seen_by, password, crc=None):
    """A TIC `name` from 2:5020/<sender> for `file_name` holding `data`, and the file, in
    `inbound`; `crc` replaces the right CRC."""
    lines = ["Area " + area, "Areadesc New area " + area, "Origin 2:5020/%d" % sender,
             "From 2:5020/%d" % sender, "File " + file_name, "Size %d" % len(data),
             "Crc " + (crc or crc_text(data)), "Desc The file " + file_name,
             "Path 2:5020/%d 946684800 Sat Jan 01 00:00:00 2000 UTC+0300" % sender]
    lines += ["Seenby 2:5020/%d" % n for n in seen_by]
    lines.append("Pw " + password)
    write_lines(os.path.join(inbound, name), lines)
    with open(os.path.join(inbound, file_name), "wb") as out:
        out.write(data)


def read_bytes(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def crlf_lines(data, what):
    """The lines of a text file that must end with a whole line."""
    if data is None or data == b"":
        return []
    if not data.endswith(b"\r\n"):
        raise Failure("%s does not end with a whole line: %r" % (what, data[-80:]))
    return data[:-2].decode("cp866").split("\r\n")


def resolve(path):
    """`path` as tessera finds it: each part in any letter case (the first match)."""
    resolved = "/"
    for part in path.strip("/").split("/"):
        candidates = [n for n in names(resolved) if n.upper() == part.upper()]
        resolved = os.path.join(resolved, part if part in candidates or not candidates
                                else candidates[0])
    return resolved


def names(directory):
    try:
        return sorted(os.listdir(directory))
    except OSError:
        return []


class Run:
    """One tessera process: its exit code (-9 when killed), its log lines and console."""

    def __init__(self, code, log, console, seconds):
        self.code, self.log, self.console, self.seconds = code, log, console, seconds

    @property
    def killed(self):
        return self.code == -signal.SIGKILL

    def log_lines(self, mark):
        """The texts of the log lines with `mark`."""
        found = []
        for line in self.log.splitlines():
            match = re.match(r"^(.) \d\d \w\w\w \d\d:\d\d:\d\d  (.*)$", line)
            if match and match.group(1) == mark:
                found.append(match.group(2))
        return found


class Tessera:
    """tessera (or `program`, hatch) on the node in `home`, its log `log_name` in `log_dir`
    (else home/log), with kill_after.so at hand."""

    def __init__(self, bin_dir, home, lock, log_dir=None, program="tessera", log_name="tessera.log"):
        self.bin_dir, self.home, self.lock = bin_dir, home, lock
        self.log_dir = log_dir or os.path.join(home, "log")
        self.program, self.log_name = program, log_name
        self.preload = os.path.join(bin_dir, "test-plugins", "kill_after.so")

    def log_path(self):
        return os.path.join(self.log_dir, self.log_name)

    def run(self, command, delay=None, kill_after=None, trace=None, hook=None):
        """Runs `<program> <command>` to its end, or kills it: after `delay` seconds, right
        after the call `kill_after` names ("write 3 .hlo", kill_after.so), or at the toss
        hook `hook` names ("toss_beforetic 5", KILLER.DLL in the node's plug-ins).
        `trace` names a file where kill_after.so lists every call."""
        env = dict(os.environ, TESSERA="", TESSERA_LOCK=self.lock)
        env.pop("TESSERA_KILL_AFTER", None)
        env.pop("TESSERA_KILL_TRACE", None)
        if kill_after or trace:
            env["LD_PRELOAD"] = self.preload
            # A sanitizer build would refuse a library ahead of its runtime.
            env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0").lstrip(":")
            if kill_after:
                env["TESSERA_KILL_AFTER"] = kill_after
            if trace:
                env["TESSERA_KILL_TRACE"] = trace
        killat = os.path.join(self.home, "KILLAT")
        if hook:
            with open(killat, "w") as f:
                f.write(hook)
        log_start = os.path.getsize(self.log_path()) if os.path.exists(self.log_path()) else 0
        console_path = os.path.join(self.log_dir, "console.txt")
        start = time.monotonic()
        with open(console_path, "wb") as console:
            process = subprocess.Popen(
                [os.path.join(self.bin_dir, self.program), "-CONFIG " + self.home]
                + (command if isinstance(command, list) else [command]),
                cwd=self.home, env=env, stdin=subprocess.DEVNULL, stdout=console,
                stderr=subprocess.STDOUT)
            try:
                process.wait(timeout=delay)
            except subprocess.TimeoutExpired:
                process.send_signal(signal.SIGKILL)
            try:
                code = process.wait(timeout=300)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
                raise Failure("tessera %s did not end within 300 s" % command)
        seconds = time.monotonic() - start
        if hook:
            os.remove(killat)
        log = read_bytes(self.log_path()) or b""
        return Run(code, log[log_start:].decode("cp866", "replace"),
                   (read_bytes(console_path) or b"").decode("cp866", "replace"), seconds)


def count_calls(trace_path, call, part):
    """How many `call` lines of a kill_after.so trace name a path holding `part`."""
    count = 0
    with open(trace_path, encoding="utf-8", errors="replace") as trace:
        for line in trace:
            name, _, path = line.rstrip("\n").partition(" ")
            if name == call and part.lower() in path.lower():
                count += 1
    return count


def choose_kill(rng, kinds, trace_path, seconds):
    """One kill of `kinds` ((call, part) pairs, or "delay"): the arguments of Tessera.run
    and a text for the report. A call kind the whole run never made becomes a delay."""
    kind = kinds[rng.randrange(len(kinds))]
    if kind != "delay":
        call, part = kind
        total = count_calls(trace_path, call, part)
        if total > 0:
            n = rng.randint(1, total)
            spec = ("%s %d %s" % (call, n, part)).strip()
            return {"kill_after": spec}, "after %s (of %d)" % (spec, total)
    delay = rng.uniform(0, seconds)
    return {"delay": delay}, "after %.3f s (of %.3f)" % (delay, seconds)


class KillPoints:
    """The folders of a kill test in `work`: the node as built (pristine), the node of the
    point under way (home, always at the same path, which its files name), the trace of
    the undisturbed run, and the nodes of failed points."""

    def __init__(self, bin_dir, work):
        self.bin_dir, self.work = bin_dir, work
        self.home = os.path.join(work, "node")
        self.trace = os.path.join(work, "trace.txt")
        self.failed = 0

    def keep_as_pristine(self):
        """The node built in home is the start of every point."""
        os.rename(self.home, os.path.join(self.work, "pristine"))

    def fresh(self):
        """The pristine node in home again, and tessera on it."""
        shutil.rmtree(self.home, ignore_errors=True)
        shutil.copytree(os.path.join(self.work, "pristine"), self.home, symlinks=True)
        return Tessera(self.bin_dir, self.home, os.path.join(self.work, "tessera.lock"))

    def attempt(self, point, what, body):
        """Runs the point's `body`, which raises Failure for a broken promise and may return
        a note; reports it and keeps the node of a failed point."""
        try:
            note = body()
            print("point %d: killed %s: passed%s" % (point, what, note or ""), flush=True)
        except Failure as failure:
            self.failed += 1
            kept = os.path.join(self.work, "failed-%d" % point)
            shutil.move(self.home, kept)
            print("point %d: killed %s: FAILED: %s\n  node kept in %s" % (point, what, failure, kept),
                  flush=True)

    def run_points(self, points, rng, kinds, seconds, body):
        """Each point: a fresh node, a kill of the next of `kinds` (choose_kill), and
        `body(tessera, kill)`, which returns whether the kill struck and a note. Returns how
        many kills struck."""
        killed = 0
        for point in range(points):
            tessera = self.fresh()
            kill, what = choose_kill(rng, [kinds[point % len(kinds)]], self.trace, seconds)

            def run_body():
                nonlocal killed
                struck, note = body(tessera, kill)
                killed += struck
                return note

            self.attempt(point + 1, what, run_body)
        return killed
