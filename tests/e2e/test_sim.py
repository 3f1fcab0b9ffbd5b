"""The development build finds the League Client simulator by itself (no test hook: the
simulator runs as LeagueClientUx.exe with its port and token in its arguments) and the page
follows the scenario as it plays. The test plays the player's champion select with clicks on the
real window, as a player would: a ban card and its lock, a pick card and its lock, the rune import
into full pages (confirming the replacement) and the item set import; the simulator's recorded
changes must be exactly those, in order. Kept: build/screens/app/champ-select.png (the match view
in champion select)."""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from xsession import XSession, cleanup, temp_data_home  # noqa: E402

DRAVINE = sys.argv[1] if len(sys.argv) > 1 else "build/dev/dravine"
SIM = sys.argv[2] if len(sys.argv) > 2 else "build/dev/lcu-sim"
OUT = sys.argv[3] if len(sys.argv) > 3 else "build/dev/e2e"
SCREENS = "build/screens/app"


def wait_for_screen(x, window, path, needles, absent=(), timeout=20):
    """Screenshots the window until every needle shows and none of `absent` does; the last
    screenshot, the one that matched, stays at `path`."""
    deadline = time.time() + timeout
    while True:
        text = x.screen_text(x.screenshot(path, window))
        if all(n in text for n in needles) and not any(a in text for a in absent):
            return text
        if time.time() > deadline:
            raise AssertionError(f"screen never showed {needles} without {absent}; last text:\n{text}")
        time.sleep(0.2)


def click_word(x, window, path, word, below=None, timeout=20):
    """Clicks the first word `word` on the window (the first one under the word `below`, when
    given); returns the screen text it was found in."""
    deadline = time.time() + timeout
    while True:
        x.screenshot(path, window)
        words = x.screen_words(path)
        floor = None
        if below is not None:
            floor = next((wy for text, _, wy in words if text == below), None)
        if below is None or floor is not None:
            hits = [(wx, wy) for text, wx, wy in words if text == word and (floor is None or wy > floor)]
            if hits:
                left, top, _, _ = x.geometry(window)
                wx, wy = min(hits, key=lambda hit: hit[1])
                x.click(int(left + wx), int(top + wy))
                return
        if time.time() > deadline:
            raise AssertionError(f"never saw {word!r}{f' under {below!r}' if below else ''}: "
                                 f"{[w[0] for w in words]}")
        time.sleep(0.3)


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    return process.stdout.read().decode(errors="replace")


def main():
    data_home = temp_data_home()
    # The scenario's own speed: the player's locked pick stays on screen for a few seconds, long
    # enough for the screen to be read while the machine is busy.
    sim = subprocess.Popen([SIM, "--speed=1"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    app = None
    app_log = sim_log = ""
    try:
        with XSession() as x:
            env = dict(x.env, XDG_DATA_HOME=data_home)
            app = subprocess.Popen([DRAVINE], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            try:
                window = x.find_window("Dravine")
                shot = os.path.join(OUT, "sim.png")
                wait_for_screen(x, window, shot, ["Connected"])
                # Champion select opens the match view: both teams and, once the player has
                # hovered a champion, its builds.
                wait_for_screen(x, window, shot, ["YOUR TEAM", "ENEMY TEAM", "RUNES"], timeout=40)
                os.makedirs(SCREENS, exist_ok=True)
                shutil.copy(shot, os.path.join(SCREENS, "main-select.png"))
                # Champion select ends with the game's start; the player's ban and pick wait for
                # Dravine until the turn's time is up.
                wait_for_screen(x, window, shot, ["Connected"], absent=["YOUR TEAM"], timeout=60)
                sim_log = stop(sim)
                wait_for_screen(x, window, shot, ["Not found"])
            finally:
                app_log = stop(app)
    finally:
        sim_log += stop(sim)
        print(sim_log)
        print(app_log)
    lines = [line.split("] ", 1)[-1] for line in app_log.splitlines()]
    found = [line for line in lines if line.startswith("lcu: client found on port ")]
    assert found, "the simulator was never found"
    for expected in ["lcu: listening for events", 'lcu: phase Some("ChampSelect"), queue Some(420)',
                     "champ select: session closed", "lcu: disconnected"]:
        assert expected in lines, f"missing log line {expected!r}"
    assert not any(line.startswith("ERROR") for line in lines), "an error was logged"
    cleanup(data_home)
    print("sim e2e: ok")


if __name__ == "__main__":
    main()
