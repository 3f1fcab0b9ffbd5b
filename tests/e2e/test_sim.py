"""The development build finds the League Client simulator by itself (no test hook: the
simulator runs as LeagueClientUx.exe with its port and token in its arguments) and the page
shows the scenario as it plays: lobby, champion select, game, end of game, then the client
closing."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from xsession import XSession, cleanup, temp_data_home  # noqa: E402

DRAVINE = sys.argv[1] if len(sys.argv) > 1 else "build/dev/dravine"
SIM = sys.argv[2] if len(sys.argv) > 2 else "build/dev/lcu-sim"
OUT = sys.argv[3] if len(sys.argv) > 3 else "build/dev/e2e"


def wait_for_rows(x, path, needles, timeout=20):
    """Screenshots until every needle shows; the page's rows read as lines ("Phase Lobby")."""
    deadline = time.time() + timeout
    while True:
        x.screenshot(path)
        text = subprocess.run(["tesseract", path, "-", "--psm", "6"], capture_output=True, text=True).stdout
        if all(n in text for n in needles):
            return text
        if time.time() > deadline:
            raise AssertionError(f"screen never showed {needles}; last text:\n{text}")
        time.sleep(0.2)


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
    # Twice the scenario's speed: every state still lasts a few seconds on screen.
    sim = subprocess.Popen([SIM, "--speed=2"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    app = None
    app_log = sim_log = ""
    try:
        with XSession() as x:
            env = dict(x.env, XDG_DATA_HOME=data_home)
            app = subprocess.Popen([DRAVINE], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            try:
                x.find_window("Dravine")
                shot = os.path.join(OUT, "sim.png")
                wait_for_rows(x, shot, ["Client connected", "Locale en_US"])
                wait_for_rows(x, shot, ["Phase ChampSelect", "Queue 420", "Champion select 5 allies"])
                wait_for_rows(x, shot, ["Phase InProgress", "Champion select none"])
                wait_for_rows(x, shot, ["Phase EndOfGame", "Last error none"])
                sim_log = stop(sim)
                wait_for_rows(x, shot, ["Client not connected", "Locale en_US", "Phase none", "Queue none"])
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
