"""The overlay over a simulated game, with the development build and the game simulator under
Xvfb with a window manager and a compositor: the overlay window is made hidden when the game
runs, Ctrl+Shift+V (sent with xdotool) toggles it once per press while the game's window is in
front and never while another window is, clicks go through it to the game unless Tab is held,
the game's end hides it within 400 ms, and the game closing closes it. The overlay over the
game is kept as build/screens/app/overlay.png, the main window in the game as ingame.png."""
import os
import socket
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(__file__))
from xsession import XSession, alone, cleanup, start, stop, temp_data_home  # noqa: E402

DRAVINE = sys.argv[1] if len(sys.argv) > 1 else "build/dev/dravine"
GAME_SIM = sys.argv[2] if len(sys.argv) > 2 else "build/dev/game-sim"
SCREENS = "build/screens/app"
# As a pattern for xdotool's search, which reads the parentheses as a group.
GAME_TITLE = r"League of Legends \(TM\) Client"
OVERLAY_TITLE = "Dravine Overlay"
GAME_PORT = 2999
# The watcher looks at the game's status every 400 ms; the way from the game's answer to the
# poller and from the hidden window to the test's event reader adds a little.
HIDE_LIMIT = 0.4
LOOK_SLACK = 0.1


class Output:
    """A process's output lines with the moment each arrived."""

    def __init__(self, stream):
        self.lines = []
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self.reader.start()

    def finish(self, timeout=10):
        """Waits for the end of the output (the process ended)."""
        self.reader.join(timeout)

    def _read(self, stream):
        for line in stream:
            with self.lock:
                self.lines.append((time.monotonic(), line.rstrip("\n")))

    def since(self, start):
        with self.lock:
            return [text for at, text in self.lines if at >= start]

    def wait_for(self, text, start=0.0, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with self.lock:
                for at, line in self.lines:
                    if at >= start and text in line:
                        return at
            time.sleep(0.02)
        raise AssertionError(f"never saw {text!r}; output:\n" + "\n".join(t for _, t in self.lines))

    def text(self):
        with self.lock:
            return "\n".join(t for _, t in self.lines)


def port_in_use(port):
    with socket.socket() as s:
        return s.connect_ex(("127.0.0.1", port)) == 0


def find_any(x, name):
    """Windows named exactly so, mapped or not."""
    return x.run("xdotool", "search", "--name", f"^{name}$", check=False).split()


def find_overlay(x):
    """The overlay window: the popup among the windows of its title (GTK may name a hidden
    leader window after it too)."""
    for window in find_any(x, OVERLAY_TITLE):
        # A window may go between the search and the question.
        info = x.run("xwininfo", "-id", window, check=False)
        if "Override Redirect State: yes" in info:
            return window
    return None


def map_state(x, window):
    return x.window_info(window).get("Map State")


def wait_for(check, what, timeout=10, step=0.02):
    """Waits until check() holds; `what` names the wait, or is called for a description."""
    deadline = time.monotonic() + timeout
    while not check():
        if time.monotonic() > deadline:
            raise AssertionError(f"never {what() if callable(what) else what}")
        time.sleep(step)


def press_hotkey(x, hold=0.2):
    # Held as a player holds it: the watcher looks at the keys every 50 ms.
    x.run("xdotool", "keydown", "ctrl+shift+v")
    time.sleep(hold)
    x.run("xdotool", "keyup", "ctrl+shift+v")
    time.sleep(0.2)


def main():
    if port_in_use(GAME_PORT):
        raise SystemExit(f"port {GAME_PORT} is taken: the overlay test needs it for the simulated game")
    data_home = temp_data_home()
    game = app = None
    try:
        with XSession(compositor=True) as x:
            env = dict(x.env, XDG_DATA_HOME=data_home)
            # No League Client: the game alone decides the status.
            app = start(alone([DRAVINE]), env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                        text=True)
            app_out = Output(app.stdout)
            main_window = x.find_window("Dravine")
            assert not find_overlay(x), "the overlay window exists before any game"

            game = start([GAME_SIM, "--now", "--fullscreen", "--loading=2.5", "--length=900"], env=env,
                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True, bufsize=1)
            game_out = Output(game.stdout)
            game_window = x.find_window(GAME_TITLE)
            game_out.wait_for("in game")
            # The running game makes the overlay window, hidden.
            wait_for(lambda: find_overlay(x), "made the overlay window")
            overlay = find_overlay(x)
            time.sleep(0.5)
            assert map_state(x, overlay) == "IsUnMapped", "the overlay is shown before the hotkey"

            # Another window in front: the hotkey does nothing. Dravine's own window shows the game:
            # what to buy next, the level's ability and the enemies' items.
            x.run("xdotool", "windowactivate", "--sync", main_window)
            time.sleep(0.6)
            os.makedirs(SCREENS, exist_ok=True)
            x.screenshot(os.path.join(SCREENS, "ingame.png"), main_window)
            press_hotkey(x)
            time.sleep(0.3)
            assert map_state(x, overlay) == "IsUnMapped", "toggled while Dravine was in front"

            # The game in front: once per press, also when held for a second.
            x.run("xdotool", "windowactivate", "--sync", game_window)
            wait_for(lambda: x.active_window() == game_window, "made the game window active")
            time.sleep(0.6)  # the next game check sees it in front
            press_hotkey(x)
            wait_for(lambda: map_state(x, overlay) == "IsViewable", "showed the overlay", timeout=2)
            press_hotkey(x, hold=1.0)
            wait_for(lambda: map_state(x, overlay) == "IsUnMapped", "hid the overlay", timeout=2)
            time.sleep(0.3)
            assert map_state(x, overlay) == "IsUnMapped", "a held hotkey toggled more than once"
            press_hotkey(x)
            wait_for(lambda: map_state(x, overlay) == "IsViewable", "showed the overlay again", timeout=2)
            assert x.active_window() == game_window, "the overlay took the focus from the game"

            # Turned to another window, the player sees no overlay over it; back in the game,
            # the overlay is there again.
            x.run("xdotool", "windowactivate", "--sync", main_window)
            wait_for(lambda: map_state(x, overlay) == "IsUnMapped",
                     "hid the overlay while Dravine was in front", timeout=2)
            x.run("xdotool", "windowactivate", "--sync", game_window)
            wait_for(lambda: map_state(x, overlay) == "IsViewable",
                     "showed the overlay when the game came back", timeout=2)
            time.sleep(0.3)

            # Clicks on the overlay reach the game below, unless Tab is held.
            left, top, width, height = x.geometry(overlay)
            spot = (left + width // 2, top + min(height // 2, 60))

            def click_reaches_game():
                clicked = time.monotonic()
                x.click(*spot)
                time.sleep(0.5)
                return any(line.startswith("game-sim: click at") for line in game_out.since(clicked))

            assert click_reaches_game(), "a click on the overlay did not go through to the game"
            x.run("xdotool", "keydown", "Tab")
            time.sleep(0.3)
            try:
                assert not click_reaches_game(), "with Tab held the click still went through"
            finally:
                x.run("xdotool", "keyup", "Tab")
            time.sleep(0.3)
            assert click_reaches_game(), "after Tab the overlay kept the clicks"

            os.makedirs(SCREENS, exist_ok=True)
            time.sleep(1.0)
            x.screenshot(os.path.join(SCREENS, "overlay.png"))

            # With Tab held the panel's header drags the window (a popup: the shell moves it).
            x.run("xdotool", "keydown", "Tab")
            time.sleep(0.3)
            try:
                grab = (left + 60, top + 22)
                x.run("xdotool", "mousemove", "--sync", str(grab[0]), str(grab[1]), "mousedown", "1")
                # Held a moment, as a hand does: a busy page starts the move only after its
                # mousedown has reached the host.
                time.sleep(1.0)
                x.run("xdotool", "mousemove", "--sync", str(grab[0] + 60), str(grab[1] + 30))
                time.sleep(0.2)
                x.run("xdotool", "mousemove", "--sync", str(grab[0] + 120), str(grab[1] + 60))
                time.sleep(0.3)
                x.run("xdotool", "mouseup", "1")
            finally:
                x.run("xdotool", "keyup", "Tab")
            wait_for(lambda: x.geometry(overlay)[:2] == (left + 120, top + 60),
                     lambda: f"dragged the overlay by (120, 60) from {(left, top)}: "
                             f"at {x.geometry(overlay)[:2]}",
                     timeout=3)


            # The game's end hides the overlay within 400 ms of the game telling it. The window's
            # events are watched as they come (asking the server in a loop would itself take time).
            events = start(["xev", "-id", overlay, "-event", "structure"], env=env,
                           stdout=subprocess.PIPE, text=True, bufsize=1)
            events_out = Output(events.stdout)
            time.sleep(0.5)  # xev has selected the window's events
            ended = time.monotonic()
            game.stdin.write("end\n")
            game.stdin.flush()
            told = game_out.wait_for("answered with GameEnd", ended)
            unmapped = events_out.wait_for("UnmapNotify", ended, timeout=3)
            stop(events)
            hidden_after = unmapped - told
            print(f"overlay hidden {hidden_after * 1000:.0f} ms after the game answered with GameEnd")
            assert hidden_after <= HIDE_LIMIT + LOOK_SLACK, f"hidden only after {hidden_after:.3f} s"
            press_hotkey(x)
            assert map_state(x, overlay) == "IsUnMapped", "the hotkey showed the overlay of an ended game"

            # The game closing closes the window; the program goes on.
            game.stdin.write("close\n")
            game.stdin.flush()
            app_out.wait_for("live: game closed", timeout=10)
            # Twice in a row: a search while the game's window goes away may miss windows.
            wait_for(lambda: not find_overlay(x) and not find_overlay(x), "closed the overlay window",
                     timeout=3)
            assert app.poll() is None, "closing the overlay ended the program"
            assert map_state(x, main_window) == "IsViewable"

            stop(app)
            app_out.finish()
            lines = [line.split("] ", 1)[-1] for line in app_out.text().splitlines()]
            for expected in ["live: Loading"]:
                assert expected in lines, f"missing log line {expected!r}:\n" + app_out.text()
            assert not any("could not make the window" in line for line in lines)
    finally:
        for process in (game, app):
            if process:
                stop(process)
        cleanup(data_home)
    print("overlay e2e: ok")


if __name__ == "__main__":
    main()
