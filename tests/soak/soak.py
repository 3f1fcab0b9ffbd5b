"""The development build, with its page under Xvfb, beside a League Client that misbehaves for
a bounded time: the soak client (tests/soak/soak_client.cpp) plays a fault schedule over and over
while this driver watches the host's log lines.

Checks: after each fault ends the host's state (connected or not, and the phase it applied)
is the client's within 5 s; every phase is applied in the order the client sent it, and a burst
arrives whole; the host's memory (PSS) and thread count do not grow after the warm-up; no log
line holds a password. The whole run lives in process and network namespaces of its own, so
only our client is found and no game another test runs on port 2999 is seen.

usage: soak.py DRAVINE SOAK_CLIENT OUT_DIR MINUTES [WARM_MINUTES]"""
import os
import random
import re
import secrets
import signal
import socket
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from xsession import XSession, alone, cleanup, temp_data_home  # noqa: E402

CONVERGE_SECONDS = 5.0
MAX_FRAME = 16 * 1024 * 1024  # the largest WebSocket message the host reads
BURST = 1000  # events in one second
SILENCE_LIMIT = 30.0  # the host drops an event stream silent this long (pinged every 10 s)
SAMPLE_SECONDS = 5.0
PHASE_LINE = re.compile(r'lcu: phase (?:Some\("Soak-(\d+)"\)|(None|Some\(.*\))), queue')
FOUND_LINE = re.compile(r"lcu: client found on port (\d+)")


class Failure(AssertionError):
    pass


def now():
    return time.monotonic()


def isolated(command):
    """The command in process and network namespaces of its own (loopback up), or at least a
    process namespace."""
    inner = ["sh", "-c", 'ip link set lo up && "$@" & wait $!', "sh"] + list(command)
    prefix = ["unshare", "--pid", "--fork", "--mount-proc", "--net", "--kill-child"]
    if subprocess.run(prefix + ["sh", "-c", "ip link set lo up"], capture_output=True).returncode == 0:
        return prefix + inner
    return alone(command)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Host:
    """The dravine process and what its log lines say of its state."""

    def __init__(self, binary, env, log_path):
        self.lock = threading.Condition()
        self.lines = []  # (time, text)
        self.phases = []  # (time, N or None): every phase applied, in log order
        self.found = (0.0, None)  # time and port of the last "client found"
        self.lost = 0.0  # time of the last "disconnected"
        self.listening = 0.0  # time of the last "listening for events"
        self.log = open(log_path, "w")
        self.process = subprocess.Popen([binary], env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True, errors="replace")
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stdout:
            t = now()
            self.log.write(f"{t:.3f} {line}")
            with self.lock:
                self.lines.append((t, line.rstrip("\n")))
                if m := PHASE_LINE.search(line):
                    self.phases.append((t, int(m.group(1)) if m.group(1) else None))
                elif m := FOUND_LINE.search(line):
                    self.found = (t, int(m.group(1)))
                elif "lcu: disconnected" in line:
                    self.lost = t
                elif "lcu: listening for events" in line:
                    self.listening = t
                self.lock.notify_all()
        self.log.flush()

    def state(self):
        """(connected, port, phase N) as the log tells it; a phase only once the host applied
        it on this connection and follows the events."""
        with self.lock:
            found_at, port = self.found
            connected = found_at > self.lost
            phase = None
            if connected and self.listening >= found_at and self.phases and \
                    self.phases[-1][0] >= found_at:
                phase = self.phases[-1][1]
            return connected, port, phase

    def wait(self, check, timeout):
        """Waits until check() holds; the time it first held, or None."""
        deadline = now() + timeout
        with self.lock:
            while not check():
                left = deadline - now()
                if left <= 0 or self.process.poll() is not None:
                    return None
                self.lock.wait(min(left, 0.2))
            return now()

    def pid(self):
        return self.process.pid

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.reader.join(5)
        self.log.close()


class Client:
    """One life of the soak client: a port and a password of its own."""

    def __init__(self, binary, phase, log):
        self.port = free_port()
        self.password = secrets.token_urlsafe(16)
        self.process = subprocess.Popen(
            ["LeagueClientUx.exe", f"--app-port={self.port}",
             f"--remoting-auth-token={self.password}", f"--phase={phase}"],
            executable=binary, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log, text=True)
        ready = self.process.stdout.readline()
        if not ready.startswith("ready"):
            raise Failure(f"soak client did not start: {ready!r}")

    def command(self, text):
        self.process.stdin.write(text + "\n")
        self.process.stdin.flush()
        reply = self.process.stdout.readline().strip()
        if not reply and self.process.poll() is not None:
            raise Failure(f"soak client ended (code {self.process.returncode}) at {text!r}")
        if not reply.startswith("ok"):
            raise Failure(f"soak client refused {text!r}: {reply!r}")
        return reply[2:].strip()

    def end(self, kill):
        if kill:
            self.process.kill()
        else:
            self.command("quit")
        self.process.wait(10)


class Soak:
    def __init__(self, host, client_binary, client_log):
        self.host = host
        self.client_binary = client_binary
        self.client_log = client_log
        self.truth = 0  # the client's phase N; None while no client runs
        self.client = Client(client_binary, self.truth, client_log)
        self.passwords = [self.client.password]
        self.convergence = []  # (fault, seconds)
        self.events_sent = 0
        self.faults = 0
        self.cycle = 0

    # The client's truth, and the host's view of it.
    def converged(self):
        connected, port, phase = self.host.state()
        if self.truth is None:
            return not connected
        return connected and port == self.client.port and phase == self.truth

    def expect_converged(self, fault, since):
        at = self.host.wait(self.converged, CONVERGE_SECONDS + 10)
        if at is None:
            raise Failure(f"{fault}: the host never reached the client's state "
                          f"(client {self.truth}, host {self.host.state()})")
        took = max(0.0, at - since)
        self.convergence.append((fault, took))
        if took > CONVERGE_SECONDS:
            raise Failure(f"{fault}: the host took {took:.2f} s to reach the client's state")
        self.faults += 1

    def expect_lost(self, fault, after, timeout):
        at = self.host.wait(lambda: self.host.lost > after, timeout)
        if at is None:
            raise Failure(f"{fault}: the host kept the connection for {timeout:.0f} s")
        return at

    def next_phase(self):
        self.truth += 1
        return self.truth

    def phase(self):
        self.client.command("subscribed")
        self.client.command(f"phase {self.next_phase()}")
        self.events_sent += 1

    # The faults. Each ends with the host converged on the client's truth.
    def quiet(self):
        self.phase()
        self.expect_converged("event", now())

    def burst(self):
        first = self.truth + 1
        self.client.command("subscribed")
        with self.host.lock:
            mark = len(self.host.phases)
        self.client.command(f"burst {first} {BURST}")
        self.truth = first + BURST - 1
        self.events_sent += BURST
        self.expect_converged("burst", now())
        with self.host.lock:
            applied = [n for _, n in self.host.phases[mark:]]
        if applied != list(range(first, first + BURST)):
            missing = sorted(set(range(first, first + BURST)) - set(applied))[:5]
            raise Failure(f"burst not applied whole and in order: missing {missing}, "
                          f"{len(applied)} applied")

    def drop(self, how):
        start = now()
        self.client.command(f"drop {how}")
        self.expect_lost(f"drop {how}", start, 5)
        self.client.command(f"phase {self.next_phase()}")
        self.expect_converged(f"drop {how}", start)

    def failing(self, kind, seconds):
        start = now()
        self.client.command(f"override {kind}")
        self.client.command("drop abrupt")
        self.expect_lost(f"answers {kind}", start, 5)
        self.client.command(f"phase {self.next_phase()}")
        time.sleep(seconds)
        if self.converged():
            raise Failure(f"answers {kind}: the host reached the client's state during the fault")
        self.client.command("override off")
        self.expect_converged(f"answers {kind}", now())

    def freeze(self):
        start = now()
        self.client.command("freeze")
        self.client.command(f"phase {self.next_phase()}")
        ended = self.expect_lost("frozen socket", start, SILENCE_LIMIT + 10)
        self.expect_converged("frozen socket", ended)

    def frame(self, size, accepted):
        start = now()
        lost = self.host.lost
        self.client.command("subscribed")
        self.client.command(f"big {self.next_phase()} {size}")
        self.events_sent += 1
        fault = f"frame of {size} bytes"
        if accepted:
            self.expect_converged(fault, start)
            if self.host.lost != lost:
                raise Failure(f"{fault}: the host dropped the connection")
        else:
            # The fault ends when the host refuses the frame, as a frozen socket's does.
            ended = self.expect_lost(fault, start, 5)
            self.expect_converged(fault, ended)

    def restart(self, kill):
        fault = "client killed" if kill else "client quit"
        start = now()
        last = self.truth
        self.client.end(kill)
        self.truth = None
        self.expect_converged(fault, start)
        time.sleep(1.0)
        self.truth = last + 1
        self.client = Client(self.client_binary, self.truth, self.client_log)
        self.passwords.append(self.client.password)
        self.expect_converged("client back on a new port", now())

    def schedule(self):
        """One round of every fault, in a shuffled order, with events between them."""
        kill = self.cycle % 2 == 0
        faults = [
            ("burst", self.burst),
            ("drop close", lambda: self.drop("close")),
            ("drop abrupt", lambda: self.drop("abrupt")),
            ("answers 500", lambda: self.failing("500", 8)),
            ("answers 401", lambda: self.failing("401", 8)),
            ("stalled answers", lambda: self.failing("stall", 12)),
            ("frozen socket", self.freeze),
            ("frame at the limit", lambda: self.frame(MAX_FRAME, True)),
            ("frame over the limit", lambda: self.frame(MAX_FRAME + 1, False)),
            ("restart", lambda: self.restart(kill)),
        ]
        random.Random(self.cycle).shuffle(faults)
        return faults


def pss_kib(pid):
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            if line.startswith("Pss:"):
                return int(line.split()[1])
    return 0


def threads(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("Threads:"):
                return int(line.split()[1])
    return 0


class Sampler:
    def __init__(self, pid):
        self.pid = pid
        self.samples = []  # (time, PSS KiB, threads)
        self.stopping = threading.Event()
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _run(self):
        while not self.stopping.wait(SAMPLE_SECONDS):
            try:
                self.samples.append((now(), pss_kib(self.pid), threads(self.pid)))
            except OSError:
                return

    def stop(self):
        self.stopping.set()
        self.thread.join()

    def at(self, t):
        return min(self.samples, key=lambda s: abs(s[0] - t))


def check_growth(sampler, start, warm):
    """PSS and threads after the warm-up: the trend of PSS over what is left of the run may not
    add more than a tenth (at least 8 MiB); the threads that stay (the fewest seen in a stretch,
    as scans and pool threads come and go) may not be more at the end than after the warm-up."""
    before = [s for s in sampler.samples if s[0] - start <= warm]
    after = [s for s in sampler.samples if s[0] - start >= warm]
    if len(before) < 2 or len(after) < 4:
        return ["too few memory samples"], 0.0
    ts = [s[0] for s in after]
    ps = [s[1] for s in after]
    mean_t, mean_p = sum(ts) / len(ts), sum(ps) / len(ps)
    slope = sum((t - mean_t) * (p - mean_p) for t, p in zip(ts, ps)) / \
        max(1e-9, sum((t - mean_t) ** 2 for t in ts))
    grown = slope * (ts[-1] - ts[0])
    base = sampler.at(start + warm)
    allowed = max(base[1] * 0.10, 8 * 1024)
    problems = []
    if grown > allowed:
        problems.append(f"PSS grows after the warm-up: {grown / 1024:.1f} MiB over the rest "
                        f"of the run (allowed {allowed / 1024:.1f})")
    stretch = max(2, len(after) // 4)
    first, last = min(s[2] for s in after[:stretch]), min(s[2] for s in after[-stretch:])
    if last > first:
        problems.append(f"threads grow after the warm-up: at least {last} at the end, "
                        f"{first} after the warm-up")
    return problems, slope


def main():
    if len(sys.argv) < 5:
        print(__doc__)
        return 2
    binary, client_binary, out = sys.argv[1], sys.argv[2], sys.argv[3]
    minutes = float(sys.argv[4])
    warm = float(sys.argv[5]) if len(sys.argv) > 5 else (10.0 if minutes >= 20 else 2.0)
    if os.environ.get("DRAVINE_SOAK_ALONE") != "1":
        env = dict(os.environ, DRAVINE_SOAK_ALONE="1")
        return subprocess.run(isolated([sys.executable] + sys.argv), env=env).returncode

    os.makedirs(out, exist_ok=True)
    data_home = temp_data_home()
    failures = []
    start = now()
    deadline = start + minutes * 60
    # The longest fault (a frozen socket) and its convergence fit in this margin.
    margin = SILENCE_LIMIT + 25
    with XSession() as x, open(os.path.join(out, "soak-client.log"), "w") as client_log:
        host = Host(binary, dict(x.env, XDG_DATA_HOME=data_home), os.path.join(out, "host.log"))
        sampler = Sampler(host.pid())
        soak = None
        try:
            soak = Soak(host, client_binary, client_log)
            if host.wait(soak.converged, 60) is None:
                raise Failure(f"the host never connected (host {host.state()})")
            # Faults start once the page asked for its first state and settled: a busy machine
            # can take seconds to start the web process, which is no fault of the client's.
            if host.wait(lambda: any("first get_state" in line for _, line in host.lines),
                         60) is None:
                raise Failure("the page never asked for its state")
            time.sleep(5)
            while now() + margin < deadline:
                for name, fault in soak.schedule():
                    if now() + margin >= deadline:
                        break
                    soak.quiet()
                    fault()
                    time.sleep(random.uniform(0.5, 2.0))
                soak.cycle += 1
            # Idle to the end, so the samples cover the whole run.
            while now() < deadline:
                time.sleep(min(5.0, deadline - now()))
                if host.process.poll() is not None:
                    raise Failure("the host ended")
        except Failure as e:
            failures.append(str(e))
        finally:
            sampler.stop()
            alive = host.process.poll() is None
            if soak is not None and soak.client.process.poll() is None:
                soak.client.end(kill=True)
            host.stop()
            if not alive:
                failures.append(f"the host ended by itself (code {host.process.returncode})")
    cleanup(data_home)
    with open(os.path.join(out, "memory.tsv"), "w") as f:
        f.write("seconds\tpss_kib\tthreads\n")
        for t, pss, th in sampler.samples:
            f.write(f"{t - start:.0f}\t{pss}\t{th}\n")

    # Every phase the host applied, in order.
    ns = [n for _, n in host.phases if n is not None]
    for a, b in zip(ns, ns[1:]):
        if b < a:
            failures.append(f"phase Soak-{b} applied after Soak-{a}")
            break
    passwords = soak.passwords if soak else []
    for t, line in host.lines:
        if any(p in line for p in passwords):
            failures.append("a password in a log line")
            break

    if len(sampler.samples) >= 6:
        problems, slope = check_growth(sampler, start, warm * 60)
        failures += problems
    else:
        slope = 0.0
        failures.append("too few memory samples")

    print(f"soak: {minutes:g} min, {soak.cycle if soak else 0} rounds, "
          f"{soak.faults if soak else 0} faults, {soak.events_sent if soak else 0} events, "
          f"{len(passwords)} client lives")
    if sampler.samples:
        for label, t in ((f"{warm:g} min", start + warm * 60), ("end", sampler.samples[-1][0])):
            _, pss, th = sampler.at(t)
            print(f"soak: host at {label}: PSS {pss / 1024:.1f} MiB, {th} threads")
        print(f"soak: PSS trend after the warm-up: {slope * 60 / 1024:+.2f} MiB per minute")
    if soak and soak.convergence:
        worst_of = {}
        for f, took in soak.convergence:
            worst_of[f] = max(took, worst_of.get(f, 0.0))
        ranked = sorted(worst_of.items(), key=lambda i: -i[1])
        fault, worst = ranked[0]
        print(f"soak: worst convergence {worst:.2f} s ({fault}), "
              f"{len(soak.convergence)} measured")
        print("soak: worst per fault: " + ", ".join(f"{f} {t:.2f} s" for f, t in ranked))
    for f in failures:
        print(f"soak: FAILED: {f}")
    print("soak: passed" if not failures else "soak: failed; logs in " + out)
    return 0 if not failures else 1


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
