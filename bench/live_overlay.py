"""The live game monitor's and the overlay's cost, on the real binary (development build) under
Xvfb with a window manager and a compositor.

1. Idle: no League Client and no game. After 10 s of settling, the CPU time of the host process
   over 60 s, as a share of one core, per thread: the runtime's threads run the live poller and
   the overlay watcher (and the client connector's waits), the UI thread runs what the watcher
   posts to it; discovery scans run on short-lived threads of their own (the rest).
2. Memory: the PSS of the whole process tree (host, web and network processes) 30 s after start
   with the main window alone, then 30 s after the game simulator started a game and the overlay
   was shown, with both windows.
Port 2999 must be free."""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from startup import name, pss_kib, tree  # noqa: E402
from xsession import XSession, alone, cleanup, temp_data_home  # noqa: E402

BINARY = sys.argv[1] if len(sys.argv) > 1 else "build/dev/dravine"
GAME_SIM = sys.argv[2] if len(sys.argv) > 2 else "build/dev/game-sim"
IDLE_SECONDS = int(os.environ.get("IDLE_SECONDS", "60"))
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_ticks(stat_path):
    with open(stat_path) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def threads(pid):
    out = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            out[int(tid)] = cpu_ticks(f"/proc/{pid}/task/{tid}/stat")
        except OSError:
            pass
    return out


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
        app = subprocess.Popen(alone([BINARY]), env=dict(x.env, XDG_DATA_HOME=data_home),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
        host = host_pid(app.pid)
        try:
            x.find_window("Dravine")
            time.sleep(10)
            before_total = cpu_ticks(f"/proc/{host}/stat")
            before = threads(host)
            time.sleep(IDLE_SECONDS)
            after_total = cpu_ticks(f"/proc/{host}/stat")
            after = threads(host)
            share = lambda ticks: 100.0 * ticks / TICKS / IDLE_SECONDS  # noqa: E731
            total = after_total - before_total
            ui = after.get(host, 0) - before.get(host, 0)
            workers = sum(after[t] - before[t] for t in after if t in before and t != host)
            print(f"host CPU with no client and no game over {IDLE_SECONDS} s: "
                  f"{share(total):.3f} % of one core")
            print(f"  UI thread {share(ui):.3f} %, runtime and other lasting threads "
                  f"{share(workers):.3f} %, short-lived threads (discovery scans) "
                  f"{share(total - ui - workers):.3f} % (tick {1000 / TICKS:.0f} ms)")

            time.sleep(max(0, 30 - 10 - IDLE_SECONDS))
            print_pss("main window alone", pss_tree(host))

            game = subprocess.Popen([GAME_SIM, "--now", "--fullscreen", "--loading=1", "--length=900"],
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
                if process and process.poll() is None:
                    process.terminate()
                    process.wait(10)
    cleanup(data_home)


if __name__ == "__main__":
    main()
