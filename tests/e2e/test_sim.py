"""The development build finds the League Client simulator by itself (no test hook: the
simulator runs as LeagueClientUx.exe with its port and token in its arguments) and the page
follows the scenario as it plays. The test plays the player's champion select with clicks on the
real window, as a player would: a ban card and its lock, a pick card and its lock, the rune import
into full pages (confirming the replacement) and the item set import; the simulator's recorded
changes must be exactly those, in order. Kept: build/screens/app/champ-select.png (the match view
in champion select), loading.png (the players of the game while it loads) and postgame.png (the
card after it). At the game's end the journal gains the game and its LP point."""
import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from xsession import XSession, cleanup, main_alone, temp_data_home  # noqa: E402

DRAVINE = sys.argv[1] if len(sys.argv) > 1 else "build/dev/dravine"
SIM = sys.argv[2] if len(sys.argv) > 2 else "build/dev/lcu-sim"
OUT = sys.argv[3] if len(sys.argv) > 3 else "build/dev/e2e"
SCREENS = "build/screens/app"
LISTED_GAMES = 20  # the client lists the last 20 of the simulator's earlier games
SCENARIO = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "lcu-sim", "scenarios",
                        "ranked-game.json")


def wait_for_screen(x, window, path, needles, absent=(), timeout=20, check=lambda text: True):
    """Screenshots the window until every needle shows, none of `absent` does and `check`
    holds; the last screenshot, the one that matched, stays at `path`."""
    deadline = time.time() + timeout
    while True:
        text = x.screen_text(x.screenshot(path, window))
        if all(n in text for n in needles) and not any(a in text for a in absent) and check(text):
            return text
        if time.time() > deadline:
            raise AssertionError(f"screen never showed {needles} without {absent}; last text:\n{text}")
        time.sleep(0.2)


def scroll(x, window, clicks):
    """Turns the mouse wheel over the page: down for positive clicks, up for negative ones."""
    left, top, width, height = x.geometry(window)
    x.run("xdotool", "mousemove", "--sync", str(left + width * 2 // 3), str(top + height // 2))
    x.run("xdotool", "click", "--repeat", str(abs(clicks)), "--delay", "30", "5" if clicks > 0 else "4")
    time.sleep(0.3)


def still_screenshot(x, window, path):
    """A screenshot of a page at rest: two in a row the same, so no scrolling moves what is read
    before it is clicked."""
    previous = None
    for _ in range(20):
        x.screenshot(path, window)
        with open(path, "rb") as f:
            current = f.read()
        if current == previous:
            return
        previous = current
        time.sleep(0.3)


def click_word(x, window, path, word, below=None, timeout=45, search=0, last=False):
    """Clicks the first word `word` on the window (the first one under the word `below`, when
    given; the last one with `last`). With `search`, the page is scrolled that many wheel clicks at a time until the word
    shows."""
    deadline = time.time() + timeout
    while True:
        still_screenshot(x, window, path)
        words = x.screen_words(path)
        floor = None
        if below is not None:
            floor = next((wy for text, _, wy in words if text == below), None)
        if below is None or floor is not None:
            parts = word.split()
            hits = [words[i][1:] for i in range(len(words) - len(parts) + 1)
                    if [w[0] for w in words[i:i + len(parts)]] == parts
                    and (floor is None or words[i][2] > floor)]
            if hits:
                left, top, _, _ = x.geometry(window)
                wx, wy = (max if last else min)(hits, key=lambda hit: hit[1])
                print(f"click {word!r} at {int(wx)},{int(wy)}", flush=True)
                shutil.copy(path, f"{path[:-4]}-{parts[0]}.png")
                # Pointer over the target first and a held button, so a busy page sees a click.
                x.run("xdotool", "mousemove", "--sync", str(int(left + wx)), str(int(top + wy)),
                      "sleep", "0.3", "mousedown", "1", "sleep", "0.15", "mouseup", "1")
                return
        if time.time() > deadline:
            raise AssertionError(f"never saw {word!r}{f' under {below!r}' if below else ''}: "
                                 f"{[w[0] for w in words]}")
        if search:
            scroll(x, window, search)
        else:
            time.sleep(0.3)


def wait_for_journal(path, check, timeout=60):
    """Reads a journal file until `check` holds for its list; returns the list."""
    deadline = time.time() + timeout
    while True:
        try:
            with open(path, encoding="utf-8") as f:
                entries = json.load(f)
            if check(entries):
                return entries
        except (OSError, ValueError):
            entries = None
        if time.time() > deadline:
            raise AssertionError(f"{path} never held what was expected; last read: {entries!r}"[:2000])
        time.sleep(0.2)


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    return process.stdout.read().decode(errors="replace") if process.stdout else ""


def changes(sim_log):
    """The simulator's closing list of what Dravine changed in the client."""
    prefix = "lcu-sim: changed: "
    return [line[len(prefix):] for line in sim_log.splitlines() if line.startswith(prefix)]


def read(path):
    with open(path, errors="replace") as f:
        return f.read()


def act(x, window, path, word, log, effect, below=None, search=0, last=False, timeout=60):
    """Clicks `word` until the app logs a line holding `effect` (a click that lands while the
    page is still busy is tried again, as a player would)."""
    deadline = time.time() + timeout
    seen = read(log).count(effect)
    while time.time() < deadline:
        click_word(x, window, path, word, below=below, search=search, last=last,
                   timeout=max(5, deadline - time.time()))
        wait_until = time.time() + 10
        while time.time() < wait_until:
            if read(log).count(effect) > seen:
                return
            time.sleep(0.2)
    raise AssertionError(f"clicking {word!r} never logged {effect!r}")


def arabic_environment(data_home):
    """The environment of a player whose system speaks Arabic: the locale is built into the data
    folder, as this machine need not have it installed."""
    locales = os.path.join(data_home, "locales")
    os.makedirs(locales, exist_ok=True)
    subprocess.run(["localedef", "-i", "ar_EG", "-f", "UTF-8", os.path.join(locales, "ar_EG.UTF-8")],
                   check=True, capture_output=True)
    return {"LOCPATH": locales, "LANG": "ar_EG.UTF-8", "LC_ALL": "ar_EG.UTF-8", "LANGUAGE": "ar"}


def home_in_arabic(data_home, app_log_path):
    """The same journal read again by the app alone, in Arabic and right to left."""
    with XSession() as x, open(app_log_path, "a") as app_out:
        env = dict(x.env, XDG_DATA_HOME=data_home, **arabic_environment(data_home))
        app = subprocess.Popen([DRAVINE], env=env, stdout=app_out, stderr=subprocess.STDOUT)
        try:
            window = x.find_window("Dravine")
            shot = os.path.join(OUT, "home-ar.png")
            # Arabic text is not read here; the rank's LP and the English words' absence are.
            wait_for_screen(x, window, shot, ["LP"], absent=["Victory", "Connected", "Not found"],
                            timeout=60)
            time.sleep(2)
            still_screenshot(x, window, shot)
            shutil.copy(shot, os.path.join(SCREENS, "home-ar.png"))
        finally:
            stop(app)


def main():
    data_home = temp_data_home()
    app_log_path = os.path.join(data_home, "app.log")
    # The built-in scenario with the player's turns lasting ten minutes and the end screen a
    # minute: time enough to read the screen and click while the machine is busy.
    with open(SCENARIO) as f:
        scenario = json.load(f)
    for step in scenario["steps"]:
        if "await" in step:
            step["timeout"] = 600000
        # The end screen as long as a slow journal sync and screen reading need to see the card.
        if step.get("phase") == "Lobby":
            step["wait"] = 60000
    scenario_path = os.path.join(data_home, "scenario.json")
    with open(scenario_path, "w") as f:
        json.dump(scenario, f)
    sim = subprocess.Popen([SIM, f"--scenario={scenario_path}"], stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT)
    app = None
    sim_log = ""
    try:
        with XSession() as x, open(app_log_path, "w") as app_out:
            env = dict(x.env, XDG_DATA_HOME=data_home)
            app = subprocess.Popen([DRAVINE], env=env, stdout=app_out, stderr=subprocess.STDOUT)
            try:
                window = x.find_window("Dravine")
                shot = os.path.join(OUT, "sim.png")
                wait_for_screen(x, window, shot, ["Connected"], timeout=90)
                # The ban: a suggestion card, then its lock button.
                wait_for_screen(x, window, shot, ["YOUR TEAM", "ENEMY TEAM", "BAN"], timeout=60)
                act(x, window, shot, "Pick", app_log_path, "(ban): ()", below="BAN")
                act(x, window, shot, "Ban", app_log_path, "lock in (ban): ()")
                # The pick: a suggestion card hovers the champion and shows its builds.
                act(x, window, shot, "Pick", app_log_path, "(pick): ()", below="AGAINST", timeout=90)
                wait_for_screen(x, window, shot, ["YOUR TEAM", "RANKED"])
                os.makedirs(SCREENS, exist_ok=True)
                shutil.copy(shot, os.path.join(SCREENS, "champ-select.png"))
                shutil.copy(shot, os.path.join(SCREENS, "main-select.png"))
                # The rune page into full pages, further down: the replacement is confirmed first.
                act(x, window, shot, "Import", app_log_path, "PagesFull", search=3)
                # The question names "Replace" too: its button is the last one, below it.
                scroll(x, window, 2)
                act(x, window, shot, "Replace", app_log_path, ": Imported", last=True)
                # The item set: the next import button.
                act(x, window, shot, "Import as", app_log_path, "item set", search=5, timeout=180)
                # Back to the top of the page, where the pick's lock button is.
                scroll(x, window, -60)
                act(x, window, shot, "Lock", app_log_path, "lock in (pick): ()")
                # Champion select ends with the game's start: while it loads, the match view names
                # the ten players with their ranks, and says how it went once it has ended.
                wait_for_screen(x, window, shot, ["Loading into the game", "ENEMY TEAM", "LP"],
                                absent=["BAN"], timeout=90)
                still_screenshot(x, window, shot)
                shutil.copy(shot, os.path.join(SCREENS, "loading.png"))
                wait_for_screen(x, window, shot, ["How it went", "LANE OPPONENT"], timeout=120)
                still_screenshot(x, window, shot)
                shutil.copy(shot, os.path.join(SCREENS, "postgame.png"))
                # The game's end: the journal gains the game just played and its LP point.
                journal = os.path.join(data_home, "Dravine")
                matches = wait_for_journal(os.path.join(journal, "match-history.json"),
                                           lambda games: len(games) == LISTED_GAMES + 1)
                points = wait_for_journal(os.path.join(journal, "lp-history.json"),
                                          lambda points: len(points) == 3)
                # Home, over the journal the simulator's season built.
                wait_for_screen(x, window, shot, ["Connected", "MATCH HISTORY"], absent=["YOUR TEAM"],
                                timeout=60)
                still_screenshot(x, window, shot)
                shutil.copy(shot, os.path.join(SCREENS, "home-en.png"))
                sim_log = stop(sim)
                wait_for_screen(x, window, shot, ["Not found"])
            finally:
                stop(app)
    finally:
        sim_log += stop(sim)
        print(sim_log)
    app_log = read(app_log_path)
    print(app_log)
    lines = [line.split("] ", 1)[-1] for line in app_log.splitlines()]
    found = [line for line in lines if line.startswith("lcu: client found on port ")]
    assert found, "the simulator was never found"
    for expected in ["lcu: listening for events", 'lcu: phase Some("ChampSelect"), queue Some(420)',
                     "champ select: session closed", "lcu: disconnected"]:
        assert expected in lines, f"missing log line {expected!r}"
    # The loading game's players: three requests each, the one failing player's left empty.
    assert any(line.startswith("roster: game ") and
               line.endswith(", 10 players, 28 of 31 requests answered") for line in lines), \
        "the roster of the loading game was not read as bounded"
    assert not any(line.startswith("ERROR") or " failed: " in line for line in lines), "an error was logged"
    assert "the player locked in the ban" in sim_log and "the player locked in the pick" in sim_log
    for expected in [f"history: {LISTED_GAMES} new games, {LISTED_GAMES} saved",
                     f"history: 1 new games, {LISTED_GAMES + 1} saved",
                     "ranked: 2 LP points logged, 2 saved", "ranked: 1 LP points logged, 3 saved"]:
        assert expected in lines, f"missing log line {expected!r}"
    newest = matches[0]
    assert newest["queueId"] == 420 and newest["opponent"] is not None, newest
    assert newest["opponentRule"] == 3, newest
    assert points[2]["queue"] == "RANKED_SOLO_5x5" and "delta" in points[2], points
    # Each click made its change and nothing else did: the ban's hover and lock, the pick's
    # hover, the rune page replacing the first deletable one, the spells, the item set, the lock.
    assert changes(sim_log) == [
        "PATCH /lol-champ-select/v1/session/actions/3",
        "PATCH /lol-champ-select/v1/session/actions/3",
        "PATCH /lol-champ-select/v1/session/actions/15",
        "DELETE /lol-perks/v1/pages/101",
        "POST /lol-perks/v1/pages",
        "PATCH /lol-champ-select/v1/session/my-selection",
        "PUT /lol-item-sets/v1/item-sets/1002/sets",
        "PATCH /lol-champ-select/v1/session/actions/15",
    ], changes(sim_log)
    home_in_arabic(data_home, app_log_path)
    cleanup(data_home)
    print("sim e2e: ok")


if __name__ == "__main__":
    # A client or simulator that runs elsewhere on the machine is not found in place of this
    # test's simulator.
    main_alone(main)
