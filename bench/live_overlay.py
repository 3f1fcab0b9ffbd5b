"""The live game monitor's and the overlay's cost, on the real binary (development build) under
Xvfb with a window manager and a compositor.

1. Idle: no League Client and no game. After 10 s of settling, the CPU time of the host process
   over 60 s, as a share of one core, per thread: the runtime's threads (named as the program)
   run the live poller and the overlay watcher (and the client connector's waits), the UI thread
   runs what the watcher posts to it; discovery scans run on short-lived threads of their own.
2. Memory: the PSS of the whole process tree (host, web and network processes) 30 s after start
   with the main window alone, then 30 s after the game simulator started a game and the overlay
   was shown, with both windows.
Port 2999 must be free."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from startup import name, pss_kib, tree  # noqa: E402
from xsession import XSession, alone, cleanup, start, stop, temp_data_home  # noqa: E402

BINARY = sys.argv[1] if len(sys.argv) > 1 else "build/dev/dravine"
GAME_SIM = sys.argv[2] if len(sys.argv) > 2 else "build/dev/game-sim"
IDLE_SECONDS = int(os.environ.get("IDLE_SECONDS", "60"))
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_ticks(stat_path):
    with open(stat_path) as f:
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


def idle_cost(host, seconds):
    """The host's CPU over `seconds`, as a share of one core: per lasting thread, and for the
    threads that ended meanwhile (from the process's clock ticks, 10 ms each)."""
    share = lambda ns: 100.0 * ns / 1e9 / seconds  # noqa: E731
    before_total, before = cpu_ticks(f"/proc/{host}/stat"), threads(host)
    time.sleep(seconds)
    after_total, after = cpu_ticks(f"/proc/{host}/stat"), threads(host)
    lasting = 0
    lines = []
    for tid, (comm, ns) in sorted(after.items()):
        if tid in before and ns > before[tid][1]:
            used = ns - before[tid][1]
            lasting += used
            lines.append(f"  {'UI thread' if tid == host else comm:<24} {share(used):.3f} %")
    ended = max(0.0, (after_total - before_total) / TICKS * 1e9 - lasting)
    print(f"host CPU with no client and no game over {seconds} s: "
          f"{share(lasting + ended):.3f} % of one core")
    print("\n".join(lines))
    print(f"  {'ended threads':<24} {share(ended):.3f} % (the client's discovery scans; coarse)")


def host_pid(pid):
    """The program itself, below the namespace's helpers when it runs alone."""
    for p in tree(pid):
        if name(p) == os.path.basename(BINARY)[:15]:
            return p
    raise RuntimeError("the program is not running")


def pss_tree(pid):
    return {(p, name(p)): pss_kib(p) for p in tree(pid)}


def print_pss(title, parts):
    print(f"{title}: {sum(parts.values()) / 1024:.1f} MiB PSS")
    for (_, comm), kib in sorted(parts.items(), key=lambda kv: -kv[1]):
        print(f"  {comm:<24} {kib / 1024:7.1f} MiB")


def main():
    data_home = temp_data_home()
    game = None
    with XSession(compositor=True) as x:
        app = start(alone([BINARY]), env=dict(x.env, XDG_DATA_HOME=data_home),
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
        host = host_pid(app.pid)
        try:
            x.find_window("Dravine")
            time.sleep(10)
            idle_cost(host, IDLE_SECONDS)
            time.sleep(max(0, 30 - 10 - IDLE_SECONDS))
            print_pss("main window alone", pss_tree(host))

            game = start([GAME_SIM, "--now", "--fullscreen", "--loading=1", "--length=900"],
                         env=x.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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
            time.sleep(30)
            print_pss("both windows, the overlay shown over a game", pss_tree(host))
        finally:
            for process in (game, app):
                if process:
                    stop(process)
    cleanup(data_home)


if __name__ == "__main__":
    main()
