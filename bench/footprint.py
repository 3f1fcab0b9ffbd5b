"""Dravine's footprint and start-up beside the floor of its stack, under Xvfb with a window
manager and a compositor, all in one display. Every program runs alone in a process namespace,
started the same way; the simulators that Dravine must find run in its namespace.

1. Start-up and the settled main window (RUNS runs): a screen watcher keeps every frame that
   changed; afterwards the frames tell the first paint of the loading screen (the page's
   background over a quarter of the screen) and of the real view (the bridge state shown, read
   with tesseract: "Not found" without a client). The PSS of the whole
   tree (host, web and network processes) SETTLE seconds after start. The first run also takes
   the host's CPU with no client and no game over IDLE_SECONDS, from 10 s after start; then a
   game from the game simulator with the overlay shown over it, and the PSS with both windows
   BOTH_SETTLE seconds later, beside the CPU the whole tree used in the second half of that time
   (the game wants every core).
2. The floor (FLOOR_RUNS runs each): bench/footprint/floor.cpp, a blank dark page, with WebKit's
   defaults and with Dravine's settings; its PSS FLOOR_SETTLE seconds after start (it has
   nothing more to load). Then, with Dravine's settings, the same page running React with one
   line of text (bench/footprint/reactFloor.tsx, built into REACT_FLOOR by `make bench`): what
   any React page costs before it shows anything of its own; and the same page with Preact's
   compatibility layer in React's place (PREACT_FLOOR).
3. A simulated League Client connected and idle: the host's CPU over IDLE_SECONDS.
4. The simulator's ranked game over and over at SOAK_SPEED times its pace, with the game
   simulator playing each game, for SOAK_SECONDS: the tree's PSS after each end of game; the
   growth from the first end of game to the last.

Prints one table (each figure, its goal, the floor and the difference) and writes
build/bench/summary.json. Port 2999 must be free.
usage: footprint.py BUILD_DIR"""
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from xsession import XSession, alone, cleanup, start, stop, temp_data_home  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
BUILD = sys.argv[1] if len(sys.argv) > 1 else "build/dev"
DRAVINE = os.path.join(BUILD, "dravine")
LCU_SIM = os.path.join(BUILD, "lcu-sim")
GAME_SIM = os.path.join(BUILD, "game-sim")
FLOOR = os.path.join(BUILD, "bench", "floor")
PAINT_WATCH = os.path.join(BUILD, "bench", "paint_watch")
REACT_FLOOR = os.path.join("build", "bench", "react-floor", "react-floor.js")
PREACT_FLOOR = os.path.join("build", "bench", "preact-floor", "preact-floor.js")
PACK_BENCH = os.path.join("build", "bench", "pack-bench.json")  # bench/pack.bench.ts, by make bench
SCENARIO = os.path.join(ROOT, "tools", "lcu-sim", "scenarios", "ranked-game.json")
OUT = os.path.join("build", "bench")


def setting(name, default):
    return float(os.environ.get(name, default))


RUNS = int(setting("RUNS", 5))
FLOOR_RUNS = int(setting("FLOOR_RUNS", 3))
SETTLE = setting("SETTLE", 30)
FLOOR_SETTLE = setting("FLOOR_SETTLE", 20)
IDLE_SECONDS = setting("IDLE_SECONDS", 60)
BOTH_SETTLE = setting("BOTH_SETTLE", 20)
SOAK_SECONDS = setting("SOAK_SECONDS", 80)
SOAK_SPEED = setting("SOAK_SPEED", 6)
WATCH_SECONDS = 6.0

PAGE_BACKGROUND = bytes.fromhex("0b0f1a")  # the loading screen's and the page's
VIEW_WORDS = ("Not found",)  # the client's status, shown once the bridge state is in
SIMULATORS = ("lcu-sim", "game-sim")


# The process tree ------------------------------------------------------------------------------

def tree(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(parent, []).append(int(entry))
            except (OSError, IndexError, ValueError):
                pass
    out, todo = [], [pid]
    while todo:
        p = todo.pop()
        out.append(p)
        todo.extend(children.get(p, []))
    return out


def pss_kib(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            return int(re.search(r"^Pss:\s+(\d+) kB", f.read(), re.M).group(1))
    except (OSError, AttributeError):
        return 0


def name(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return "?"


def find_program(pid, program, timeout=10):
    """The program's own process, below the namespace's helpers."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        for p in tree(pid):
            if name(p) == os.path.basename(program)[:15]:
                return p
        time.sleep(0.05)
    raise RuntimeError(f"{program} is not running")


def own_processes(host):
    """The program and everything it started; the simulators that share its namespace are not
    its own."""
    return [p for p in tree(host) if name(p) not in SIMULATORS]


class Parts(dict):
    """The PSS by process, and the tree's anonymous part (Pss_Anon + Pss_Shmem): the memory it
    made itself. The rest, its libraries' pages, weighs less whenever another program on the
    machine maps the same libraries, so on a shared machine the PSS moves by tens of MB from run
    to run while the anonymous part holds."""
    anon_kib = 0


def anon_kib(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            return sum(int(k) for k in re.findall(r"^Pss_(?:Anon|Shmem):\s+(\d+) kB", f.read(), re.M))
    except OSError:
        return 0


def pss_parts(host):
    """The PSS of the program and everything it started, by process."""
    parts = Parts()
    for p in own_processes(host):
        parts[(p, name(p))] = pss_kib(p)
        parts.anon_kib += anon_kib(p)
    return parts


def anon_mib(parts):
    return parts.anon_kib / 1024


def mib(parts):
    return sum(parts.values()) / 1024


# CPU --------------------------------------------------------------------------------------------

TICKS = os.sysconf("SC_CLK_TCK")


def tree_cpu_seconds(host):
    """The CPU time of the program and everything it started, by process name."""
    out = {}
    for p in own_processes(host):
        try:
            out[name(p)] = out.get(name(p), 0.0) + cpu_ticks(p) / TICKS
        except OSError:
            pass
    return out


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def threads(pid):
    """Every thread's name and time on the CPU in nanoseconds (the scheduler's own count, finer
    than the clock ticks of /proc/<pid>/stat)."""
    out = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                comm = f.read().strip()
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                out[int(tid)] = (comm, int(f.read().split()[0]))
        except OSError:
            pass
    return out


class CpuWatch:
    """The host's CPU between start() and stop(), as a share of one core: per lasting thread, and
    for the threads that ended meanwhile (from the process's clock ticks, 10 ms each)."""

    def __init__(self, host):
        self.host = host
        self.began = time.monotonic()
        self.total, self.before = cpu_ticks(host), threads(host)

    def stop(self):
        seconds = time.monotonic() - self.began
        share = lambda ns: 100.0 * ns / 1e9 / seconds  # noqa: E731
        total, after = cpu_ticks(self.host), threads(self.host)
        lasting, lines = 0, []
        for tid, (comm, ns) in sorted(after.items()):
            if tid in self.before and ns > self.before[tid][1]:
                used = ns - self.before[tid][1]
                lasting += used
                lines.append(f"    {'UI thread' if tid == self.host else comm:<22} {share(used):.3f} %")
        ended = max(0.0, (total - self.total) / TICKS * 1e9 - lasting)
        lines.append(f"    {'ended threads':<22} {share(ended):.3f} %")
        return share(lasting + ended), lines


# First paint ------------------------------------------------------------------------------------

def shows_page(path):
    """Whether the page's background fills a good part of the screen (a sample of its pixels)."""
    with open(path, "rb") as f:
        _, size, _, pixels = f.read().split(b"\n", 3)
    count = int(size.split()[0]) * int(size.split()[1])
    sample = range(0, count, 97)
    return sum(pixels[i * 3:i * 3 + 3] == PAGE_BACKGROUND for i in sample) > len(sample) // 4


def first_paints(x, frames_dir, started_ns):
    """When the loading screen and the real view first showed, in ms from the start, read from
    the frames the watcher kept (None when never)."""
    frames = sorted((int(f[:-4]), os.path.join(frames_dir, f))
                    for f in os.listdir(frames_dir) if f.endswith(".ppm"))
    texts = {}

    def text(i):
        if i not in texts:
            texts[i] = x.screen_text(frames[i][1])
        return texts[i]

    def shows(i, words):
        return any(w in text(i) for w in words)

    loading = next((i for i in range(len(frames)) if shows_page(frames[i][1])), None)
    view = None
    if loading is not None and shows(len(frames) - 1, VIEW_WORDS):
        lo, hi = loading, len(frames) - 1  # once shown, the status stays: the first one is found
        while lo < hi:
            mid = (lo + hi) // 2
            if shows(mid, VIEW_WORDS):
                hi = mid
            else:
                lo = mid + 1
        view = lo
    ms = lambda i: None if i is None else round((frames[i][0] - started_ns) / 1e6)  # noqa: E731
    return ms(loading), ms(view)


# The runs ---------------------------------------------------------------------------------------

class Run:
    """One program alone in a namespace, on the session's display; its output is read line by
    line for whoever waits for a line."""

    def __init__(self, x, command, program):
        self.data_home = temp_data_home()
        self.lines, self.cond = [], threading.Condition()
        self.started_ns = time.monotonic_ns()
        self.process = start(alone(command), env=dict(x.env, XDG_DATA_HOME=self.data_home),
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        threading.Thread(target=self._read, daemon=True).start()
        self.host = find_program(self.process.pid, program)

    def _read(self):
        for line in self.process.stdout:
            with self.cond:
                self.lines.append(line)
                self.cond.notify_all()

    def wait_line(self, pattern, after=0, timeout=60):
        """The index of the first line from `after` on that matches."""
        deadline = time.time() + timeout
        with self.cond:
            while True:
                for i in range(after, len(self.lines)):
                    if re.search(pattern, self.lines[i]):
                        return i
                if time.time() > deadline:
                    raise RuntimeError(f"no line matched {pattern!r}")
                self.cond.wait(0.5)

    def sleep_until(self, seconds):
        time.sleep(max(0.0, self.started_ns / 1e9 + seconds - time.monotonic()))

    def close(self):
        stop(self.process)
        cleanup(self.data_home)


def main_window_runs(x):
    paints, totals, anons, idle, both = [], [], [], None, (Parts(), {})
    parts = {}
    for i in range(RUNS):
        frames_dir = tempfile.mkdtemp(prefix="dravine-frames-")
        watch = subprocess.Popen([PAINT_WATCH, frames_dir, str(WATCH_SECONDS)], env=x.env,
                                 stdout=subprocess.PIPE, text=True)
        if watch.stdout.readline().strip() != "ready":
            raise RuntimeError("the screen watcher did not start")
        run = Run(x, [DRAVINE], DRAVINE)
        try:
            watch.wait(WATCH_SECONDS + 10)
            cpu = None
            if i == 0:
                run.sleep_until(10)
                cpu = CpuWatch(run.host)
            else:  # the frames are read while the tree settles
                paints.append(first_paints(x, frames_dir, run.started_ns))
            run.sleep_until(SETTLE)
            parts = pss_parts(run.host)
            totals.append(mib(parts))
            anons.append(anon_mib(parts))
            if cpu:
                run.sleep_until(10 + IDLE_SECONDS)
                idle = cpu.stop()
                both = overlay_over_game(x, run)
        finally:
            run.close()
        if i == 0:
            paints.append(first_paints(x, frames_dir, run.started_ns))
        cleanup(frames_dir)
        print(f"  run {i + 1}: first paints {paints[-1]} ms, {totals[-1]:.1f} MiB", flush=True)
    return paints, (totals, anons), parts, idle, both


def floor_runs(x, tuned, script=None):
    totals, anons, parts = [], [], {}
    options = (["--tuned"] if tuned else []) + ([f"--script={script}"] if script else [])
    for _ in range(FLOOR_RUNS):
        run = Run(x, [FLOOR] + options, FLOOR)
        try:
            run.sleep_until(FLOOR_SETTLE)
            parts = pss_parts(run.host)
            totals.append(mib(parts))
            anons.append(anon_mib(parts))
        finally:
            run.close()
    return (totals, anons), parts


def idle_scenario():
    """The simulator's client and player, in the lobby, with nothing happening."""
    with open(SCENARIO) as f:
        scenario = json.load(f)
    scenario["steps"] = []
    path = os.path.join(tempfile.mkdtemp(prefix="dravine-idle-"), "idle.json")
    with open(path, "w") as f:
        json.dump(scenario, f)
    return path


def in_namespace(*commands):
    """The commands together under one shell: every one but the last in the background."""
    parts = [" ".join(shell_quote(a) for a in c) for c in commands]
    return ["sh", "-c", " & ".join(parts[:-1]) + " & " + parts[-1]]


def shell_quote(text):
    return "'" + text.replace("'", "'\\''") + "'"


def show_overlay(x):
    game_window = x.find_window("League of Legends \\(TM\\) Client")
    deadline = time.time() + 20
    while not x.run("xdotool", "search", "--name", "^Dravine Overlay$", check=False).strip():
        if time.time() > deadline:
            raise RuntimeError("the overlay window was never made")
        time.sleep(0.2)
    x.run("xdotool", "windowactivate", "--sync", game_window)
    time.sleep(0.6)
    x.run("xdotool", "keydown", "ctrl+shift+v")
    time.sleep(0.2)
    x.run("xdotool", "keyup", "ctrl+shift+v")


def overlay_over_game(x, run):
    """A game without a client (the overlay follows the game alone then), the overlay shown over
    it: the tree's PSS BOTH_SETTLE seconds later and its CPU by process over the second half of
    that time, as a share of one core."""
    game = start([GAME_SIM, "--now", "--fullscreen", "--window", "--loading=1", "--length=900"],
                 env=x.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        show_overlay(x)
        time.sleep(BOTH_SETTLE / 2)  # the overlay's entrance and the live dot's pulses end
        before, began = tree_cpu_seconds(run.host), time.monotonic()
        time.sleep(BOTH_SETTLE / 2)
        after, seconds = tree_cpu_seconds(run.host), time.monotonic() - began
        cpu = {comm: 100.0 * (after[comm] - before.get(comm, 0.0)) / seconds for comm in after}
        return pss_parts(run.host), cpu
    finally:
        stop(game)


def connected_run(x):
    scenario = idle_scenario()
    run = Run(x, in_namespace([LCU_SIM, f"--scenario={scenario}"], [DRAVINE]), DRAVINE)
    try:
        run.wait_line(r"lcu-sim: scenario done")
        time.sleep(10)  # the first state and the journals' first sync
        cpu = CpuWatch(run.host)
        time.sleep(IDLE_SECONDS)
        return cpu.stop()
    finally:
        run.close()
        cleanup(os.path.dirname(scenario))


def soak_run(x):
    run = Run(x, in_namespace([LCU_SIM, "--loop", f"--speed={SOAK_SPEED:g}"],
                              [GAME_SIM, "--window", "--loading=1"], [DRAVINE]), DRAVINE)
    figures, parts = [], []
    try:
        begun, seen = time.monotonic(), 0
        while time.monotonic() - begun < SOAK_SECONDS or len(figures) < 2:
            seen = run.wait_line(r"lcu-sim: end of game", after=seen, timeout=180) + 1
            time.sleep(2)  # the end of game reaches the page
            parts.append(pss_parts(run.host))
            figures.append(mib(parts[-1]))
            print(f"  after loop {len(figures)}: {figures[-1]:.1f} MiB", flush=True)
    finally:
        run.close()
    return figures, (parts[0], parts[-1])


# The table --------------------------------------------------------------------------------------

def print_parts(title, parts):
    print(f"{title}:")
    for (_, comm), kib in sorted(parts.items(), key=lambda kv: -kv[1]):
        print(f"    {comm:<22} {kib / 1024:7.1f} MiB")


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def validate_pack_ms():
    """The median of bench/pack.bench.ts's run that `make bench` wrote before, or None: on a
    shared machine a few slow rounds move the mean more than the check's own time."""
    try:
        with open(PACK_BENCH) as f:
            report = json.load(f)
    except OSError:
        return None
    marks = [b for f in report["files"] for g in f["groups"] for b in g["benchmarks"]]
    return round(marks[0]["median"], 1) if marks else None


def main():
    os.makedirs(OUT, exist_ok=True)
    with XSession(compositor=True) as x:
        print(f"main window, {RUNS} runs of {SETTLE:g} s", flush=True)
        paints, (main_totals, main_anons), main_parts, idle, (both_parts, game_cpu) = \
            main_window_runs(x)
        print(f"floor with WebKit's defaults, {FLOOR_RUNS} runs", flush=True)
        (default_totals, _), default_parts = floor_runs(x, tuned=False)
        print(f"floor with Dravine's settings, {FLOOR_RUNS} runs", flush=True)
        (floor_totals, floor_anons), floor_parts = floor_runs(x, tuned=True)
        print(f"floor running React, {FLOOR_RUNS} runs", flush=True)
        (react_totals, react_anons), react_parts = floor_runs(x, tuned=True, script=REACT_FLOOR)
        print(f"floor running Preact, {FLOOR_RUNS} runs", flush=True)
        (preact_totals, preact_anons), preact_parts = floor_runs(x, tuned=True,
                                                                 script=PREACT_FLOOR)
        print("client connected and idle", flush=True)
        connected = connected_run(x)
        print(f"{SOAK_SECONDS:g} s of simulator loops at {SOAK_SPEED:g}x", flush=True)
        soak, soak_ends = soak_run(x)

    floor = median(floor_totals)
    summary = {
        "first_paint_loading_ms": median(p[0] for p in paints),
        "first_paint_view_ms": median(p[1] for p in paints),
        "pss_main_mb": round(median(main_totals), 1),
        "pss_both_mb": round(mib(both_parts), 1),
        "idle_cpu_pct": round(idle[0], 3),
        "connected_idle_cpu_pct": round(connected[0], 3),
        "game_cpu_pct": round(sum(game_cpu.values()), 2),
        "soak_growth_pct": round(100.0 * (soak[-1] - soak[0]) / soak[0], 1),
        "floor_pss_mb": round(floor, 1),
        "floor_default_pss_mb": round(median(default_totals), 1),
        "floor_react_pss_mb": round(median(react_totals), 1),
        "floor_preact_pss_mb": round(median(preact_totals), 1),
        "validate_pack_ms": validate_pack_ms(),
        "anon_main_mb": round(median(main_anons), 1),
        "anon_both_mb": round(anon_mib(both_parts), 1),
        "anon_floor_mb": round(median(floor_anons), 1),
        "anon_floor_react_mb": round(median(react_anons), 1),
        "anon_floor_preact_mb": round(median(preact_anons), 1),
    }
    with open(os.path.join(OUT, "summary.json"), "w") as f:
        json.dump(summary, f, indent=2)
        f.write("\n")

    s = summary
    ms = lambda v: "never" if v is None else f"{v / 1000:.2f} s"  # noqa: E731
    rows = [
        ("start -> first paint of the loading screen", ms(s["first_paint_loading_ms"]), "<= 0.5 s", ""),
        ("start -> first paint of the real view", ms(s["first_paint_view_ms"]), "<= 0.30 s", ""),
        (f"PSS, main window, {SETTLE:g} s after start", f"{s['pss_main_mb']:.1f} MB",
         "<= floor + 20 MB", f"{floor:.1f} MB, {s['pss_main_mb'] - floor:+.1f} MB"),
        ("PSS, main + overlay window", f"{s['pss_both_mb']:.1f} MB", "<= floor + 35 MB",
         f"{floor:.1f} MB, {s['pss_both_mb'] - floor:+.1f} MB"),
        (f"host CPU, idle, no client, over {IDLE_SECONDS:g} s", f"{s['idle_cpu_pct']:.3f} %",
         "<= 0.1 %", ""),
        (f"host CPU, client connected and idle, over {IDLE_SECONDS:g} s",
         f"{s['connected_idle_cpu_pct']:.3f} %", "<= 0.2 %", ""),
        (f"CPU of the tree, in a game with the overlay, {BOTH_SETTLE / 2:g} s",
         f"{s['game_cpu_pct']:.2f} %", "<= 1.0 %", ""),
        (f"PSS growth over {len(soak)} simulator loops", f"{s['soak_growth_pct']:+.1f} %",
         "within 10 %", f"{soak[0]:.1f} -> {soak[-1]:.1f} MB"),
        ("validatePack of a full pack (page bench, median)",
         "not run" if s["validate_pack_ms"] is None else f"{s['validate_pack_ms']:.0f} ms",
         "<= 80 ms", ""),
        ("floor, WebKit's defaults", f"{s['floor_default_pss_mb']:.1f} MB", "", ""),
        ("floor, Dravine's settings", f"{s['floor_pss_mb']:.1f} MB", "", ""),
        ("floor, Dravine's settings, React with one line", f"{s['floor_react_pss_mb']:.1f} MB", "",
         f"{floor:.1f} MB, {s['floor_react_pss_mb'] - floor:+.1f} MB"),
        ("floor, Dravine's settings, Preact with one line", f"{s['floor_preact_pss_mb']:.1f} MB",
         "", f"{floor:.1f} MB, {s['floor_preact_pss_mb'] - floor:+.1f} MB"),
    ]
    anon_floor = s["anon_floor_mb"]
    rows += [(f"anonymous PSS, {figure}", f"{s[key]:.1f} MB", "",
              f"{anon_floor:.1f} MB, {s[key] - anon_floor:+.1f} MB")
             for figure, key in (("main window", "anon_main_mb"), ("main + overlay", "anon_both_mb"),
                                 ("React floor", "anon_floor_react_mb"),
                                 ("Preact floor", "anon_floor_preact_mb"))]
    print()
    print(f"{'figure':<52} {'measured':>11}  {'goal':<17} floor, difference")
    for figure, value, goal, floor_text in rows:
        print(f"{figure:<52} {value:>11}  {goal:<17} {floor_text}")
    print()
    print(f"first paints by run (ms): {paints}")
    print(f"main window PSS by run (MB): {[round(t, 1) for t in main_totals]}")
    print(f"main window anonymous PSS by run (MB): {[round(t, 1) for t in main_anons]}")
    print_parts("main window, last run", main_parts)
    print_parts("main + overlay window", both_parts)
    print_parts("after the first simulator loop", soak_ends[0])
    print_parts("after the last simulator loop", soak_ends[1])
    print_parts("floor with Dravine's settings, last run", floor_parts)
    print_parts("floor with WebKit's defaults, last run", default_parts)
    print_parts("floor running React, last run", react_parts)
    print_parts("floor running Preact, last run", preact_parts)
    print("host CPU, idle, by thread:")
    print("\n".join(idle[1]))
    print("CPU in a game with the overlay, by process:")
    for comm, pct in sorted(game_cpu.items(), key=lambda kv: -kv[1]):
        print(f"    {comm:<22} {pct:.2f} %")
    print("host CPU, client connected and idle, by thread:")
    print("\n".join(connected[1]))
    print(f"wrote {os.path.join(OUT, 'summary.json')}")


if __name__ == "__main__":
    main()
