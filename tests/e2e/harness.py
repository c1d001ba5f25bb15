"""End-to-end harness: the real launcher in a real window, read through accessibility.

One test module runs in one Python process and gets one private desktop:
an Xvfb server on a display number of its own, openbox as window manager, a private
D-Bus session bus and the accessibility bus (at-spi-bus-launcher), so that the GTK
windows of the launcher can be read and driven with pyatspi.  Every test gets a fresh
working directory, a controlled environment and helpers for its fixtures.

The Python process makes itself a child subreaper, so that everything started here,
daemons that fork included, stays its descendant and is ended by process id when the
module is done.

Run a module with `/usr/bin/python3 tests/e2e/test_NAME.py` and the environment
variables LAUNCHER (the built program) and EXAMPLE_DIR (the build tree's example/).
"""

import contextlib
import ctypes
import hashlib
import os
import random
import re
import select
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

# Bounds of the waits for what must come, in multiples of their nominal value: 3 holds with two
# test suites side by side and a parallel build on the machine.  A wait ends as soon as its state
# comes, so a passing test pays nothing for the room.
TIMEOUT_SCALE = float(os.environ.get("E2E_TIMEOUT_SCALE", "3"))
KEEP_TEMP = os.environ.get("E2E_KEEP_TEMP") == "1"
DEBUG = os.environ.get("E2E_DEBUG") == "1"

APP_NAME = "Vorlane launcher"
CHOICE_TITLE = "Ombrel Installer Helper"
FOUND_MESSAGE = b"SearchJRE found a VM. Launch the java installer."

MSG_CONFIG_NOT_FOUND = "The configuration file could not be found."
MSG_CONFIG_BROKEN = "The configuration file is broken."
MSG_NO_INSTALLER = "There is no installer to launch."
MSG_LAUNCH_FAILED = "The installer launch failed."
MSG_NO_JRE_INSTALL = "Could not launch the JRE installation process."
MSG_NO_BROWSER = "Could not find a web browser."

# The choice dialog's radio items, top to bottom, and the file selector of the locate item.
ITEM_DOWNLOAD = "download the latest version of the Java Runtime Environment from the Internet."
ITEM_LOCATE = "manually locate an already installed Java Runtime Environment"
ITEM_INSTALL = "automatically install the Java Runtime Environment included with this software"
SELECTOR_TITLE = "Please choose a 'java' executable"

# The toolkit's display of held messages: its caption, and the title of its log window's
# file selector.
LOG_ERROR_CAPTION = APP_NAME + " Error"
LOG_WARNING_CAPTION = APP_NAME + " Warning"
SAVE_LOG_TITLE = "Save log file"

JRE_KEY = r"HKEY_LOCAL_MACHINE\SOFTWARE\JavaSoft\Java Runtime Environment"

# The window manager's settings: among them, new windows go to the top left corner.
WM_CONFIG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "openbox-rc.xml")

# A property of the root window that the harness changes to learn that its record of the
# managed windows has caught up (Desktop.catch_up).
SYNC_PROPERTY = "E2E_HARNESS_SYNC"


def seconds(value):
    """A bound in seconds, stretched by E2E_TIMEOUT_SCALE for slow machines."""
    return value * TIMEOUT_SCALE


def debug(*args):
    if DEBUG:
        print("[e2e]", *args, file=sys.stderr, flush=True)


class HarnessError(AssertionError):
    """A bounded wait ran out, or the desktop could not be brought up."""


class LauncherEnded(HarnessError):
    """The launcher ended while one of its windows was awaited: no wait can bring it."""


# --------------------------------------------------------------------------------------
# Waiting for a state.  A window's state read once may be one that the window manager or
# the toolkit has not caught up with yet (on a busy machine, for a second or more): every
# check of window state waits for the expected state until its deadline, then judges the
# last state read.

def poll(read, until=bool, timeout=10, interval=0.1):
    """Calls read() until until(its result) holds or timeout seconds (scaled) have passed;
    returns the last result, which the caller judges."""
    deadline = time.monotonic() + seconds(timeout)
    while True:
        state = read()
        if until(state) or time.monotonic() > deadline:
            return state
        time.sleep(interval)


def eventually(check, timeout=10):
    """Calls check(), a function that reads state afresh and asserts on it, until it passes or
    timeout seconds (scaled) have passed; then its last failure stands.  Returns what check
    returned.  The assertions stay as strict as they are: only the moment of judging moves."""
    def attempt():
        try:
            return True, check()
        except LauncherEnded:
            raise
        except AssertionError as failure:
            return False, failure
    passed, result = poll(attempt, lambda outcome: outcome[0], timeout)
    if not passed:
        raise result
    return result


# --------------------------------------------------------------------------------------
# Processes: children stay ours, and are ended by id.

PR_SET_CHILD_SUBREAPER = 36


def _become_subreaper():
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        debug("prctl(PR_SET_CHILD_SUBREAPER) failed:", ctypes.get_errno())


def _children_of(pid):
    """Process ids whose parent is pid, read from /proc."""
    result = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", "rb") as f:
                data = f.read()
        except OSError:
            continue
        # The command name is in parentheses and may hold blanks: split after the last ')'.
        fields = data[data.rindex(b")") + 2:].split()
        if int(fields[1]) == pid:
            result.append(int(entry))
    return result


def descendants_of(pid):
    found, todo = [], [pid]
    while todo:
        for child in _children_of(todo.pop()):
            found.append(child)
            todo.append(child)
    return found


def _kill_pid(pid, sig=signal.SIGKILL):
    try:
        os.kill(pid, sig)
    except ProcessLookupError:
        pass


def _reap_zombies():
    """Collect exit statuses of orphans that were reparented to us."""
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def end_process_tree(popen, grace=1.0):
    """Ends a process we started and everything it started, by process id."""
    pids = descendants_of(popen.pid)
    if popen.poll() is None:
        _kill_pid(popen.pid, signal.SIGTERM)
        try:
            popen.wait(grace)
        except subprocess.TimeoutExpired:
            _kill_pid(popen.pid)
            popen.wait(5)
    for pid in pids:
        _kill_pid(pid)


def cpu_seconds(pid):
    """utime + stime of a running process, in seconds."""
    with open(f"/proc/{pid}/stat", "rb") as f:
        data = f.read()
    fields = data[data.rindex(b")") + 2:].split()
    ticks = int(fields[11]) + int(fields[12])
    return ticks / os.sysconf("SC_CLK_TCK")


def context_switches(pid):
    """How often the threads of a running process were switched out, waiting or preempted."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as f:
                total += sum(int(line.split()[1]) for line in f
                             if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")))
        except OSError:
            pass  # a thread that ended
    return total


# --------------------------------------------------------------------------------------
# The desktop of one module.

class Desktop:
    """Xvfb + openbox + session D-Bus + accessibility bus, private to this module."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="vorlane-e2e-")
        self.runtime_dir = os.path.join(self.root, "runtime")
        self.home = os.path.join(self.root, "home")
        os.mkdir(self.runtime_dir, 0o700)
        os.mkdir(self.home)
        self.procs = []
        self.display = None
        self.bus_address = None
        self.history = []          # (time, window id, title, pid) in the order windows were managed
        self._history_lock = threading.Condition()
        self._syncs_sent = 0
        self._syncs_seen = 0
        self._spy = None
        self.atspi = None

    # The environment of the desktop's own processes and of the Python side.
    def base_env(self):
        return {
            "PATH": "/usr/bin:/bin:/usr/sbin:/sbin",
            "HOME": self.home,
            "XDG_RUNTIME_DIR": self.runtime_dir,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "DISPLAY": self.display or "",
            "DBUS_SESSION_BUS_ADDRESS": self.bus_address or "",
            "LANG": "C.UTF-8",
            "GSETTINGS_BACKEND": "memory",
        }

    def _spawn(self, argv, **kwargs):
        env = kwargs.pop("env", None) or self.base_env()
        proc = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, **kwargs)
        self.procs.append(proc)
        return proc

    def start(self):
        _become_subreaper()
        try:
            self._start_xvfb()
            self._start_dbus()
            self._start_wm()
            self._start_atspi()
            self._start_spy()
            self._connect_atspi()
        except BaseException:
            self.stop()
            raise
        debug("desktop up on", self.display)

    def _start_xvfb(self):
        first = random.randrange(100, 900)
        with open(os.path.join(self.root, "xvfb.log"), "wb") as log:
            for number in range(first, first + 200):
                if self._try_xvfb(number, log):
                    return
        raise HarnessError("no free X display number found for Xvfb")

    def _try_xvfb(self, number, log):
        """Starts Xvfb on :number; True when it is up (another server may win the number)."""
        if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
            return False
        rfd, wfd = os.pipe()
        proc = subprocess.Popen(
            ["Xvfb", f":{number}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             "-noreset", "-displayfd", str(wfd)],
            stdin=subprocess.DEVNULL, stdout=log, stderr=log, pass_fds=(wfd,))
        os.close(wfd)
        ready = b""
        deadline = time.monotonic() + seconds(15)
        while time.monotonic() < deadline and proc.poll() is None and not ready.endswith(b"\n"):
            r, _, _ = select.select([rfd], [], [], 0.2)
            if r:
                chunk = os.read(rfd, 64)
                if not chunk:
                    break
                ready += chunk
        os.close(rfd)
        if ready.strip() == str(number).encode():
            self.procs.append(proc)
            self.display = f":{number}"
            return True
        if proc.poll() is None:
            proc.kill()
        proc.wait()
        return False

    def _start_dbus(self):
        rfd, wfd = os.pipe()
        self._spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                     f"--print-address={wfd}"], pass_fds=(wfd,),
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(wfd)
        address = b""
        deadline = time.monotonic() + seconds(10)
        while time.monotonic() < deadline and not address.endswith(b"\n"):
            r, _, _ = select.select([rfd], [], [], 0.2)
            if r:
                chunk = os.read(rfd, 256)
                if not chunk:
                    break
                address += chunk
        os.close(rfd)
        if not address.strip():
            raise HarnessError("the session bus did not start")
        self.bus_address = address.strip().decode()

    def _start_wm(self):
        self._spawn(["openbox", "--sm-disable", "--config-file", WM_CONFIG],
                    stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.root, "openbox.log"), "wb"))
        if not poll(lambda: subprocess.run(["wmctrl", "-m"], env=self.base_env(), stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL).returncode == 0, timeout=15):
            raise HarnessError("openbox did not come up")

    def _start_atspi(self):
        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                    stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.root, "atspi.log"), "wb"))

        def up():
            out = subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                 "org.a11y.Bus.GetAddress"], env=self.base_env(), capture_output=True)
            return out.returncode == 0 and b"unix:" in out.stdout
        if not poll(up, timeout=15):
            raise HarnessError("the accessibility bus did not come up")

    # ---- the window manager's list of client windows, in the order they appeared

    def _start_spy(self):
        env = self.base_env()
        # The spy also watches a property of the harness's own (xprop watches only properties
        # that exist when it starts): see catch_up.
        self._set_sync(0)
        # xprop writes through stdio: line buffering, or the lines come late.
        self._spy = self._spawn(
            ["stdbuf", "-oL", "xprop", "-root", "-spy", "_NET_CLIENT_LIST", SYNC_PROPERTY],
            env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        thread = threading.Thread(target=self._read_spy, daemon=True)
        thread.start()

    def _set_sync(self, number):
        subprocess.run(["xprop", "-root", "-f", SYNC_PROPERTY, "32c", "-set", SYNC_PROPERTY, str(number)],
                       env=self.base_env(), check=True, timeout=seconds(10))

    def catch_up(self):
        """Returns once the record of managed windows holds every change of the window
        manager's list made before the call.

        The X server reports property changes in the order it made them: once the spy has
        reported the harness's own change, it has reported every earlier one too."""
        with self._history_lock:
            self._syncs_sent += 1
            number = self._syncs_sent
        self._set_sync(number)
        with self._history_lock:
            if not self._history_lock.wait_for(lambda: self._syncs_seen >= number, seconds(10)):
                raise HarnessError(
                    f"the record of managed windows did not catch up within {seconds(10):g} s")

    def _read_spy(self):
        # X gives the id of a window that has gone to the next program's window, and xprop
        # prints the list as it is when it gets to it: two quick changes may come as one, and
        # the list may still name a gone window whose id a new window that the window manager
        # has not taken on yet holds.  So a window is new when its id and process were not in
        # the previous list, and only once the window manager has taken it on (WM_STATE).  A
        # window gone before it could be described is new when its id was not there.
        previous = set()
        for line in self._spy.stdout:
            if line.startswith(SYNC_PROPERTY.encode()):
                m = re.search(rb"= (\d+)", line)
                with self._history_lock:
                    self._syncs_seen = max(self._syncs_seen, int(m.group(1)) if m else 0)
                    self._history_lock.notify_all()
                continue
            ids = [wid.decode() for wid in re.findall(rb"0x[0-9a-fA-F]+", line)]
            current = set()
            for wid in ids:
                described = self._describe_window(wid)
                if described is None:
                    title = pid = None
                    known = wid in {w for w, _ in previous}
                else:
                    title, pid, managed = described
                    if not managed:
                        continue
                    known = (wid, pid) in previous
                current.add((wid, pid))
                if not known:
                    with self._history_lock:
                        self.history.append((time.monotonic(), wid, title, pid))
                    debug("window managed:", wid, repr(title), pid)
            previous = current

    def _describe_window(self, wid):
        """(title, process id, taken on by the window manager) of a window; None when it is gone."""
        out = subprocess.run(["xprop", "-id", wid, "_NET_WM_NAME", "_NET_WM_PID", "WM_STATE"],
                             env=self.base_env(), capture_output=True)
        if out.returncode != 0:
            return None
        title = None
        m = re.search(rb'_NET_WM_NAME\([^)]*\) = "(.*)"', out.stdout)
        if m:
            # xprop writes UTF-8 as it is or as octal escapes: undo both.
            title = m.group(1).decode("unicode_escape").encode("latin-1").decode("utf-8", "replace")
        pid = None
        m = re.search(rb"_NET_WM_PID\(CARDINAL\) = (\d+)", out.stdout)
        if m:
            pid = int(m.group(1))
        managed = re.search(rb"window state: (Normal|Iconic)", out.stdout) is not None
        return title, pid, managed

    def history_since(self, mark):
        with self._history_lock:
            return [h for h in self.history if h[0] >= mark]

    # ---- accessibility

    def _connect_atspi(self):
        os.environ["DISPLAY"] = self.display
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        os.environ.pop("NO_AT_BRIDGE", None)
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        import pyatspi
        # How long a method call waits for the program's answer (longer while the program
        # starts up); a read that runs into it fails, and the wait that made it reads again.
        Atspi.set_timeout(int(seconds(3) * 1000), int(seconds(5) * 1000))
        self.atspi = pyatspi
        self.Atspi = Atspi
        deadline = time.monotonic() + seconds(10)
        while True:
            try:
                pyatspi.Registry.getDesktop(0).childCount
                return
            except Exception:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.1)

    def stop(self):
        if self._spy is not None and self._spy.poll() is None:
            self._spy.kill()
        for proc in reversed(self.procs):
            try:
                end_process_tree(proc)
            except Exception as exc:  # keep tearing down the rest
                debug("teardown:", exc)
        for pid in descendants_of(os.getpid()):
            _kill_pid(pid)
        _reap_zombies()
        if not KEEP_TEMP:
            shutil.rmtree(self.root, ignore_errors=True)

    def screenshot(self, path):
        """Saves a PNG of the whole screen (for a look at a failure)."""
        subprocess.run(["import", "-window", "root", path], env=self.base_env(),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20)


_desktop = None


def desktop():
    if _desktop is None:
        raise HarnessError("the desktop is not up: run the module through harness.main()")
    return _desktop


def main():
    """Entry point of a test module: brings the desktop up, runs the tests, tears down."""
    global _desktop
    if not os.environ.get("LAUNCHER"):
        print("LAUNCHER is not set: give the path of the built launcher", file=sys.stderr)
        sys.exit(2)
    _desktop = Desktop()
    _desktop.start()
    try:
        program = unittest.main(module="__main__", exit=False, verbosity=2,
                                testRunner=unittest.TextTestRunner(resultclass=_CountingResult,
                                                                   verbosity=2))
    finally:
        _desktop.stop()
    result = program.result
    print(f"e2e: {result.passed} passed, {result.failed} failed, {len(result.skipped)} skipped")
    for test, reason in result.skipped:
        print(f"skipped: {test}: {reason}")
    if not result.wasSuccessful():
        sys.exit(1)
    # ctest reports a test that ends with this status as skipped (SKIP_RETURN_CODE).
    sys.exit(SKIPPED_STATUS if result.skipped else 0)


# The exit status of a module that passed with a test or a row skipped (automake's).
SKIPPED_STATUS = 77


class _CountingResult(unittest.TextTestResult):
    """Counts the rows of tables of cases (subtests) one by one."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.passed = 0
        self.failed = 0
        self._with_rows = set()

    def addSubTest(self, test, subtest, err):
        super().addSubTest(test, subtest, err)
        self._with_rows.add(test.id())
        if err is None:
            self.passed += 1
        elif not issubclass(err[0], unittest.SkipTest):
            self.failed += 1

    def addSuccess(self, test):
        super().addSuccess(test)
        if test.id() not in self._with_rows:
            self.passed += 1

    def addFailure(self, test, err):
        super().addFailure(test, err)
        self.failed += 1

    def addError(self, test, err):
        super().addError(test, err)
        self.failed += 1


# --------------------------------------------------------------------------------------
# What the accessibility tree shows of the launcher's windows.

def _states(acc):
    ss = acc.getState()
    pyatspi = desktop().atspi
    names = {
        pyatspi.STATE_ENABLED: "ENABLED", pyatspi.STATE_SENSITIVE: "SENSITIVE",
        pyatspi.STATE_CHECKED: "CHECKED", pyatspi.STATE_FOCUSED: "FOCUSED",
        pyatspi.STATE_FOCUSABLE: "FOCUSABLE", pyatspi.STATE_SHOWING: "SHOWING",
        pyatspi.STATE_VISIBLE: "VISIBLE", pyatspi.STATE_ACTIVE: "ACTIVE",
        pyatspi.STATE_MODAL: "MODAL",
    }
    return {label for state, label in names.items() if ss.contains(state)}


class Control:
    """A snapshot of one accessible element of a window."""

    def __init__(self, acc, role, name, states, depth):
        self.acc = acc
        self.role = role
        self.name = name
        self.states = states
        self.depth = depth

    @property
    def extents(self):
        """(x, y, width, height) on the screen."""
        e = self.acc.queryComponent().getExtents(0)
        return (e.x, e.y, e.width, e.height)

    @property
    def text(self):
        """What a text field holds."""
        return self.acc.queryText().getText(0, -1)

    def __repr__(self):
        return f"<{self.role} {self.name!r} {sorted(self.states)}>"


class Window:
    """A snapshot of one top-level window of the launcher, as the accessibility tree shows it."""

    def __init__(self, acc):
        self.acc = acc
        self.role = acc.getRoleName()
        self.name = acc.name
        # The window title as the window manager shows it.  GTK names a message box after
        # its kind ("Error") in the accessibility tree, so its caption comes from X.
        self.title = None
        self.xid = None
        self.states = _states(acc)
        self.controls = []
        self._walk(acc, 0)

    def _walk(self, acc, depth):
        for i in range(acc.childCount):
            try:
                child = acc.getChildAtIndex(i)
            except Exception:
                continue
            if child is None:
                continue
            role = child.getRoleName()
            self.controls.append(Control(child, role, child.name, _states(child), depth))
            if depth < 30:
                self._walk(child, depth + 1)

    def of_role(self, *roles):
        return [c for c in self.controls if c.role in roles]

    @property
    def labels(self):
        """Texts of the labels, top to bottom in tree order."""
        return [c.name for c in self.of_role("label") if c.name]

    @property
    def radio_buttons(self):
        """Radio items top to bottom on screen (GTK lists a wxRadioBox's items in reverse)."""
        return sorted(self.of_role("radio button"), key=lambda c: (c.extents[1], c.extents[0]))

    @property
    def buttons(self):
        return self.of_role("push button")

    @property
    def inside(self):
        """(x, y, width, height) of the window's inside, without the window manager's frame."""
        return [c for c in self.controls if c.depth == 0][0].extents

    @property
    def selected_items(self):
        """Names of the checked radio items."""
        return [r.name for r in self.radio_buttons if "CHECKED" in r.states]

    def control(self, role, name):
        """The control of that role and name."""
        for c in self.of_role(role):
            if c.name == name:
                return c
        raise HarnessError(f"no {role} {name!r} in {self.dump()}")

    def button(self, name):
        for c in self.buttons:
            if _mnemonic_free(c.name) == name:
                return c
        raise HarnessError(f"no button {name!r} in {self.name!r}: {self.buttons}")

    def dump(self):
        lines = [f"{self.role} {self.name!r} title={self.title!r} {sorted(self.states)}"]
        lines += ["  " * (c.depth + 1) + repr(c) for c in self.controls]
        return "\n".join(lines)

    def __repr__(self):
        return f"<Window {self.role} {self.title!r}>"


def _mnemonic_free(text):
    return (text or "").replace("_", "")


# --------------------------------------------------------------------------------------
# A run of the launcher.

class LauncherRun:
    """The launcher, started in a test's working directory, and what it shows."""

    def __init__(self, test, popen, stdout_path, stderr_path, mark):
        self.test = test
        self.popen = popen
        self.pid = popen.pid
        self.stdout_path = stdout_path
        self.stderr_path = stderr_path
        self.mark = mark
        self.seen = []            # accessibility windows seen so far, in the order first seen
        self.status = None
        self.ini_path = None
        self.ini_before = None

    # ---- accessibility side

    def _app(self):
        pyatspi = desktop().atspi
        root = pyatspi.Registry.getDesktop(0)
        for i in range(root.childCount):
            try:
                app = root.getChildAtIndex(i)
                if app is not None and app.get_process_id() == self.pid:
                    return app
            except Exception:
                continue
        return None

    def _windows_now(self):
        app = self._app()
        if app is None:
            return []
        try:
            app.clear_cache()
        except Exception:
            pass
        result = []
        try:
            count = app.childCount
        except Exception as exc:  # the program ended while we looked
            debug("application read failed:", exc)
            return []
        for i in range(count):
            try:
                acc = app.getChildAtIndex(i)
                if acc is None:
                    continue
                window = Window(acc)
            except Exception as exc:
                debug("window read failed:", exc)
                continue
            if "SHOWING" in window.states or "VISIBLE" in window.states:
                result.append(window)
        self._attach_titles(result)
        # A window counts once the window manager has taken it on: before that its title is
        # unknown and its place on the screen and its focus are not settled.
        result = [window for window in result if window.title is not None]
        for window in result:
            key = (window.role, window.title)
            if key not in [(w.role, w.title) for w in self.seen]:
                self.seen.append(window)
        return result

    def x_windows(self):
        """(window id, title) of the launcher's managed X windows on the screen, in the order
        they were mapped."""
        env = desktop().base_env()
        out = subprocess.run(["wmctrl", "-l", "-p"], env=env, capture_output=True,
                             timeout=seconds(10)).stdout.decode("utf-8", "replace")
        # The window manager's list may still name a gone window whose id the launcher's new
        # window holds (X gives ids again): that one counts once the window manager has
        # mapped it.
        shown = {int(wid) for wid in subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--pid", str(self.pid)], env=env, capture_output=True,
            timeout=seconds(10)).stdout.split()}
        found = []
        for line in out.splitlines():
            m = re.match(r"^(0x[0-9a-fA-F]+)\s+(-?\d+)\s+(\d+)\s+(\S+) (.*)$", line)
            if m and int(m.group(3)) == self.pid and int(m.group(1), 16) in shown:
                found.append((m.group(1), m.group(5)))
        return found

    def _attach_titles(self, windows):
        if not windows:
            return  # spares the two programs that x_windows runs, the bulk of a read's cost
        free = self.x_windows()
        for window in windows:
            if window.role != "alert":
                for i, (xid, title) in enumerate(free):
                    if title == window.name:
                        window.title, window.xid = title, xid
                        del free[i]
                        break
        alerts = [w for w in windows if w.title is None]
        for window, (xid, title) in zip(alerts, free[-len(alerts):] if alerts else []):
            window.title, window.xid = title, xid

    def completions(self):
        """The names that a text field's completion list offers while it is shown.  GTK shows
        the list in a popup window of its own, which the window manager never takes on, so no
        other helper counts it as a window."""
        app = self._app()
        names = []
        try:
            for i in range(app.childCount if app is not None else 0):
                popup = Window(app.getChildAtIndex(i))
                if popup.role == "window" and "SHOWING" in popup.states:
                    names += [c.name for c in popup.of_role("table cell")]
        except Exception as exc:  # the program ended while we looked
            debug("completion read failed:", exc)
        return names

    def list_windows(self):
        """The launcher's visible top-level windows, in the order they were first seen."""
        now = self._windows_now()
        order = [(w.role, w.title) for w in self.seen]
        return sorted(now, key=lambda w: order.index((w.role, w.title)))

    def wait_for_window(self, title, timeout=10):
        """Waits until a visible window with this exact title is there; returns its snapshot."""
        def read():
            for window in self._windows_now():
                if window.title == title and window.controls:
                    return window
            if self.popen.poll() is not None:
                raise LauncherEnded(
                    f"the launcher ended (status {self.popen.returncode}) before window {title!r} "
                    f"came; stderr: {self.stderr()!r}")
            return None
        window = poll(read, timeout=timeout)
        if window is None:
            raise HarnessError(
                f"no window {title!r} within {seconds(timeout):g} s; windows: {self.describe_windows()}; "
                f"managed: {self.managed_windows()}")
        return window

    def read_message_box(self, timeout=10):
        """Waits for a message box of the launcher; returns (caption, text).

        Only a box that the window manager has taken on counts: its caption is then known."""
        def read():
            for window in self._windows_now():
                # The launcher's error box is a plain dialog window with the error icon; the
                # toolkit's own log boxes are alerts.
                is_box = window.role == "alert" or (
                    window.role in ("frame", "dialog") and window.title != CHOICE_TITLE)
                if is_box and window.labels and window.buttons:
                    return window.title, "\n".join(window.labels)
            if self.popen.poll() is not None:
                raise LauncherEnded(
                    f"the launcher ended (status {self.popen.returncode}) without a message box; "
                    f"stdout {self.stdout()!r}, stderr {self.stderr()!r}")
            return None
        box = poll(read, timeout=timeout)
        if box is None:
            raise HarnessError(
                f"no message box within {seconds(timeout):g} s; windows: {self.describe_windows()}")
        return box

    def press_button(self, name, window=None, timeout=10):
        """Presses a push button through its accessible action (window: a title to look in)."""
        def read():
            for w in self._windows_now():
                if window is None or w.title == window:
                    for c in w.buttons:
                        if _mnemonic_free(c.name) == name:
                            return c
            if self.popen.poll() is not None:
                raise LauncherEnded(f"the launcher ended before button {name!r} could be pressed")
            return None
        button = poll(read, timeout=timeout)
        if button is None:
            raise HarnessError(f"no button {name!r} to press; windows: {self.describe_windows()}")
        self._do_action(button.acc)

    @staticmethod
    def _do_action(acc):
        action = acc.queryAction()
        index = 0
        for i in range(action.nActions):
            if action.getName(i) in ("click", "press", "activate"):
                index = i
                break
        try:
            action.doAction(index)
        except Exception as exc:
            # The program may end before it answers (a box whose OK ends the process).
            debug("doAction:", exc)

    def describe_windows(self):
        """The visible windows with their texts, for failure messages."""
        return "; ".join(f"{w.role} {w.title!r} {w.labels}" for w in self.list_windows()) or "none"

    def managed_windows(self):
        """Titles of the windows that the window manager managed since the start, in order."""
        desktop().catch_up()
        return [title for (_, _, title, pid) in desktop().history_since(self.mark)]

    # ---- X side

    def key(self, keys, window=None):
        """Sends key strokes with xdotool (to the window with this title, when given)."""
        env = desktop().base_env()
        argv = ["xdotool"]
        if window is not None:
            wid = self._xwindow(window)
            # Keys go through XTEST to the focused window: GTK ignores synthetic events that
            # xdotool's --window would send.
            argv += ["windowactivate", "--sync", wid, "key", "--clearmodifiers"]
        else:
            argv += ["key", "--clearmodifiers"]
        argv += keys.split()
        subprocess.run(argv, env=env, check=True, timeout=seconds(10),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def _xwindow(self, title):
        def read():
            return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$"],
                                  env=desktop().base_env(), capture_output=True,
                                  timeout=seconds(10)).stdout.split()
        ids = poll(read)
        if not ids:
            raise HarnessError(f"no X window titled {title!r}")
        return ids[-1].decode()

    def close_window(self, title):
        """Asks the window manager to close the window with this exact title (the close box)."""
        subprocess.run(["wmctrl", "-F", "-c", title], env=desktop().base_env(), check=True,
                       timeout=seconds(10))

    def click(self, control):
        """Clicks the middle of a control with the mouse, through XTEST as a user does."""
        x, y, width, height = control.extents
        subprocess.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2), "click", "1"],
                       env=desktop().base_env(), check=True, timeout=seconds(10),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def type_text(self, text):
        """Types text into the window that has the keyboard focus, through XTEST."""
        subprocess.run(["xdotool", "type", "--delay", "10", text], env=desktop().base_env(), check=True,
                       timeout=seconds(30), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def paste_text(self, text):
        """Pastes text into the focused text field with ctrl+v, as a user does; returns once the
        field holds it.  xdotool types text beyond ASCII unreliably, a paste takes it whole.

        xclip holds the text on the CLIPBOARD until the field has it."""
        env = desktop().base_env()
        data = text.encode()
        clip = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet"], env=env,
                                stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            clip.stdin.write(data)
            clip.stdin.close()

            def on_clipboard():
                return subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=env,
                                      capture_output=True, timeout=seconds(10)).stdout
            if poll(on_clipboard, lambda held: held == data, timeout=5) != data:
                raise HarnessError("xclip did not take the clipboard")
            self.key("ctrl+v")

            def focused_fields():
                return [c.text for w in self._windows_now() for c in w.of_role("text")
                        if "FOCUSED" in c.states]
            fields = poll(focused_fields, lambda texts: text in texts)
            if text not in fields:
                raise HarnessError(f"the paste did not arrive: the focused field holds {fields!r}")
        finally:
            end_process_tree(clip, grace=0.5)

    # ---- process side

    def wait_exit(self, timeout=10, box_grace=2):
        """Waits for the launcher to end; returns its exit status (negative: a signal).

        A message box that stays up for box_grace seconds fails the wait at once: the
        launcher cannot end by itself while it shows one.  box_grace=None waits regardless.
        """
        deadline = time.monotonic() + seconds(timeout)
        box_since = None
        while True:
            try:
                self.status = self.popen.wait(0.25)
                break
            except subprocess.TimeoutExpired:
                pass
            now = time.monotonic()
            if now > deadline:
                raise HarnessError(f"the launcher did not end within {seconds(timeout):g} s; "
                                   f"windows: {self.describe_windows()}")
            if box_grace is not None:
                if any(w.role == "alert" or (w.title and w.title.startswith(APP_NAME))
                       for w in self._windows_now()):
                    box_since = box_since or now
                    if now - box_since > seconds(box_grace):
                        raise HarnessError(
                            f"the launcher shows a message box instead of ending: {self.describe_windows()}")
                else:
                    box_since = None
        if self.ini_before is not None:
            # The launcher only ever reads its configuration.
            self.test.assertEqual(snapshot(self.ini_path), self.ini_before,
                                  "launcher.ini was changed by the run")
        return self.status

    def running(self):
        return self.popen.poll() is None

    def stdout(self):
        with open(self.stdout_path, "rb") as f:
            return f.read()

    def stderr(self):
        with open(self.stderr_path, "rb") as f:
            return f.read()

    def kill(self):
        end_process_tree(self.popen, grace=0.5)


# --------------------------------------------------------------------------------------
# Fixtures.

FAKE_PROGRAM = r"""#!/bin/sh
# Records how it was started, then does what the test asked.
rec="{records}/{name}-$$"
mkdir -p "$rec"
date +%s.%N > "$rec/start"
pwd -P > "$rec/cwd"
printf '%s' "$0" > "$rec/arg0"
printf '%s\000' "$@" > "$rec/argv"
: > "$rec/ready"
{action}
"""


class Call:
    """One recorded start of a fake program."""

    def __init__(self, path):
        self.path = path
        if not os.path.exists(os.path.join(path, "ready")):
            raise ValueError("still being recorded")
        with open(os.path.join(path, "argv"), "rb") as f:
            raw = f.read()
        self.argv = raw.split(b"\0")[:-1] if raw else []
        with open(os.path.join(path, "cwd"), "rb") as f:
            self.cwd = f.read().rstrip(b"\n")
        with open(os.path.join(path, "arg0"), "rb") as f:
            self.program = f.read()
        with open(os.path.join(path, "start"), "rb") as f:
            self.start = float(f.read().strip() or 0)

    def __repr__(self):
        return f"<Call argv={self.argv!r} cwd={self.cwd!r}>"


class LauncherTestCase(unittest.TestCase):
    """Base of the end-to-end tests: a fresh working directory and a controlled launch."""

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="case-", dir=desktop().root)
        self.cwd = os.path.join(self.tmp, "work")
        self.records = os.path.join(self.tmp, "records")
        self.fake_bin = os.path.join(self.tmp, "fake-bin")
        for d in (self.cwd, self.records, self.fake_bin):
            os.mkdir(d)
        self.runs = []

    @contextlib.contextmanager
    def case(self, name):
        """One row of a table of cases: a subtest with a fresh working directory of its own."""
        with self.subTest(name):
            self.setUp()
            try:
                yield
            finally:
                self.tearDown()

    def tearDown(self):
        for run in self.runs:
            if run.running():
                run.kill()
        # Fakes started without waiting are ours too, and so is what they started.
        for pid in descendants_of(os.getpid()):
            if self._started_in_this_case(pid):
                _kill_pid(pid)
        _reap_zombies()

    def _started_in_this_case(self, pid):
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                return f"E2E_CASE={self.tmp}".encode() in f.read().split(b"\0")
        except OSError:
            return False

    # ---- the configuration file

    def write_ini(self, content, name="launcher.ini"):
        """Writes launcher.ini (str as UTF-8, or bytes as they are) into the working directory."""
        path = os.path.join(self.cwd, name)
        with open(path, "wb") as f:
            f.write(content.encode() if isinstance(content, str) else content)
        # An old modification time: a rewrite during the run cannot go unnoticed.
        os.utime(path, ns=(OLD_MTIME_NS, OLD_MTIME_NS))
        return path

    # ---- starting the launcher

    def launch(self, env=None, args=(), cwd=None, path_fakes=False, program=None):
        """Starts the launcher with a controlled environment.

        env: extra variables (str or bytes values; None removes one).  No JAVA_HOME and no
        LAUNCHER_REGISTRY unless given; LANG=C.UTF-8 unless given.  path_fakes puts the
        case's fake-bin directory first on PATH.  program: another copy of the launcher.
        """
        base = desktop().base_env()
        base["E2E_CASE"] = self.tmp
        if path_fakes:
            base["PATH"] = self.fake_bin + ":" + base["PATH"]
        full = {os.fsencode(k): os.fsencode(v) for k, v in base.items()}
        for k, v in (env or {}).items():
            k = os.fsencode(k)
            if v is None:
                full.pop(k, None)
            else:
                full[k] = os.fsencode(v)
        for k in (b"NO_AT_BRIDGE", b"GTK_MODULES", b"JAVA_HOME", b"LAUNCHER_REGISTRY", b"LC_ALL",
                  b"LANGUAGE", b"LC_MESSAGES", b"LC_PATH"):
            if env is None or k.decode() not in env:
                full.pop(k, None)
        stdout_path = os.path.join(self.tmp, f"stdout.{len(self.runs)}")
        stderr_path = os.path.join(self.tmp, f"stderr.{len(self.runs)}")
        ini_path = os.path.join(cwd or self.cwd, "launcher.ini")
        try:
            ini_before = snapshot(ini_path) if os.path.isfile(ini_path) else None
        except OSError:  # a file that opens but can't be read
            ini_before = None
        mark = time.monotonic()
        launcher = program or os.environ["LAUNCHER"]
        with open(stdout_path, "wb") as out, open(stderr_path, "wb") as err:
            popen = subprocess.Popen([launcher, *args], cwd=cwd or self.cwd, env=full,
                                     stdin=subprocess.DEVNULL, stdout=out, stderr=err)
        run = LauncherRun(self, popen, stdout_path, stderr_path, mark)
        # The environment block the launcher was started with, as execve got it.
        run.environ = b"".join(k + b"=" + v + b"\0" for k, v in full.items())
        if ini_before is not None:
            run.ini_path, run.ini_before = ini_path, ini_before
        self.runs.append(run)
        debug("started launcher", popen.pid, "in", cwd or self.cwd)
        return run

    def launcher_script(self, name, script):
        """A /bin/sh program in the case's folder, for launch(program=...), that runs script
        with $launcher naming the built launcher (to change its limits or streams, say)."""
        path = os.path.join(self.tmp, name)
        with open(path, "w") as f:
            f.write(f'#!/bin/sh\nlauncher={shlex.quote(os.environ["LAUNCHER"])}\n{script}\n')
        os.chmod(path, 0o755)
        return path

    # ---- fakes

    def fake_program(self, path, name=None, status=0, sleep=0, signal_name=None, script="",
                     hold=False):
        """Writes a /bin/sh program at path that records argv (NUL-separated), cwd and start time.

        Then it runs script, waits until release(name) when hold, sleeps, kills itself with
        signal_name, or exits with status.
        """
        name = name or os.path.basename(path)
        action = script
        if hold:
            action += f'\nwhile [ ! -e "{self._release_path(name)}" ]; do sleep 0.05; done'
        if sleep:
            action += f"\nsleep {sleep}"
        if signal_name:
            action += f"\nkill -{signal_name} $$\nsleep 5"
        action += f"\nexit {status}"
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(FAKE_PROGRAM.format(records=self.records, name=name, action=action))
        os.chmod(path, 0o755)
        return path

    def fake_jre(self, home=None, **behaviour):
        """Makes a fake JRE home (str or bytes path) whose bin/java records its starts."""
        if home is None:
            home = os.path.join(self.tmp, "jre")
        home_b = os.fsencode(home)
        os.makedirs(os.path.join(home_b, b"bin"), exist_ok=True)
        self.fake_program(os.fsdecode(os.path.join(home_b, b"bin", b"java")), name="java", **behaviour)
        return home

    def _release_path(self, name):
        return os.path.join(self.tmp, f"release-{name}")

    def release(self, name="java"):
        """Lets the fakes of that name made with hold=True go on to their end."""
        open(self._release_path(name), "w").close()

    def fake_on_path(self, name, **behaviour):
        """A recording fake program named name in the case's fake-bin directory."""
        return self.fake_program(os.path.join(self.fake_bin, name), name=name, **behaviour)

    def assertNothingStarted(self):
        """No program was started in this case but the launcher runs: no fake recorded a start,
        and no other process carries the case's environment.

        Call it once the launcher is past the point where it would have started one (it has
        ended, or it has handled a later event): a started program exists from then on, as a
        process on its way to recording itself or as its record."""
        launchers = {run.pid for run in self.runs}
        others = []
        for pid in descendants_of(os.getpid()):
            if pid not in launchers and self._started_in_this_case(pid):
                try:
                    with open(f"/proc/{pid}/cmdline", "rb") as f:
                        others.append(f.read().replace(b"\0", b" ").strip())
                except OSError:
                    pass  # ended while we looked: its record tells
        self.assertEqual((os.listdir(self.records), others), ([], []), "a program was started")

    def calls(self, name="java"):
        """The recorded starts of a fake program, oldest first."""
        found = []
        for entry in os.listdir(self.records):
            if entry.startswith(name + "-"):
                try:
                    found.append(Call(os.path.join(self.records, entry)))
                except (OSError, ValueError):
                    pass  # a start still being recorded
        return sorted(found, key=lambda c: c.start)

    def wait_for_call(self, name="java", timeout=10):
        calls = poll(lambda: self.calls(name), timeout=timeout, interval=0.05)
        if not calls:
            raise HarnessError(f"{name} was not started within {seconds(timeout):g} s")
        return calls[0]

    # ---- registry files

    def write_registry(self, keys, name="registry.reg", line_end="\n", comment=None,
                       encoding="utf-8"):
        """Writes a registry file in the Windows export text format.

        keys: {full key name: {value name: value}}; a str value is REG_SZ, an Expand(...) value
        is REG_EXPAND_SZ written as hex(2).  encoding "utf-16" writes UTF-16LE with its
        byte-order mark, as regedit does.
        """
        lines = ["Windows Registry Editor Version 5.00", ""]
        if comment:
            lines += [comment, ""]
        for key, values in keys.items():
            lines.append(f"[{key}]")
            for vname, value in values.items():
                label = "@" if vname == "" else '"' + _reg_escape(vname) + '"'
                if isinstance(value, Expand):
                    lines.extend(_hex2_lines(label, value.text))
                else:
                    lines.append(f'{label}="{_reg_escape(value)}"')
            lines.append("")
        path = os.path.join(self.tmp, name)
        with open(path, "w", encoding=encoding, newline="") as f:
            f.write(line_end.join(lines) + line_end)
        return path

    # ---- catalogs

    def write_catalog(self, translations, lang_dir="de", base=None, domain="launcher",
                      big_endian=False):
        """Compiles a launcher.mo (or DOMAIN.mo) from translations {english: translated} with
        msgfmt into LANG_DIR/LC_MESSAGES of the working directory (or of base), in this
        machine's byte order or big-endian."""
        base = base or self.cwd
        po_path = os.path.join(self.tmp, domain + ".po")
        entries = ['msgid ""', 'msgstr ""', '"Content-Type: text/plain; charset=UTF-8\\n"', ""]
        for msgid, msgstr in translations.items():
            entries += [f"msgid {_po_string(msgid)}", f"msgstr {_po_string(msgstr)}", ""]
        with open(po_path, "w", encoding="utf-8") as f:
            f.write("\n".join(entries))
        out_dir = os.path.join(base, lang_dir, "LC_MESSAGES")
        os.makedirs(out_dir, exist_ok=True)
        mo = os.path.join(out_dir, domain + ".mo")
        endianness = ["--endianness=big"] if big_endian else []
        subprocess.run(["msgfmt", *endianness, "-o", mo, po_path], check=True)
        return mo

    # ---- the example installer

    def example_file(self, name):
        example = os.environ.get("EXAMPLE_DIR")
        path = os.path.join(example, name) if example else None
        if not path or not os.path.exists(path):
            self.skipTest(f"EXAMPLE_DIR has no {name} (the build needs a JDK)")
        return path

    # ---- assertions

    def assertMessageBox(self, run, caption, text, timeout=10):
        """The launcher shows a message box with this caption and text."""
        eventually(lambda: self.assertEqual(run.read_message_box(timeout), (caption, text)), timeout)

    # ---- held messages

    def held_messages(self, run, caption=LOG_ERROR_CAPTION, save="Save"):
        """Waits for the toolkit's display of held messages; returns their texts, oldest first.

        save: the label of the log window's Save button, which GTK translates."""
        box = run.wait_for_window(caption, timeout=5)
        if not any(c.role == "toggle button" for c in box.controls):
            return ["\n".join(box.labels)]
        # Several messages: the log window shows the last one and lists all of them under
        # "Details", in a list that accessibility does not read; its Save button writes them.
        run.key("Tab space", window=caption)

        def details_open():
            box = run.wait_for_window(caption)
            self.assertIn("SHOWING", box.button(save).states, "the log window's details did not open")
            return box

        box = eventually(details_open, timeout=5)
        # With the mouse: a file selector opened from an accessible button press holds up
        # every later accessibility request.
        run.click(box.button(save))
        run.wait_for_window(SAVE_LOG_TITLE)
        saved = os.path.join(self.tmp, "log.txt")
        run.key("ctrl+a", window=SAVE_LOG_TITLE)
        run.type_text(saved)
        run.key("Return")
        eventually(lambda: self.assertTrue(
            os.path.exists(saved) and os.path.getsize(saved) and SAVE_LOG_TITLE not in [w.title for w in run.list_windows()],
            "the log window did not save its messages"), timeout=5)
        with open(saved, encoding="utf-8") as f:
            return [re.sub(r"^\d\d:\d\d:\d\d: ", "", line) for line in f.read().splitlines()]

    def assertOnlyWindowIsBox(self, run, caption, text):
        """The launcher's first and only window is the error box with this caption and text,
        and pressing its OK button ends the run with status 1."""
        self.assertMessageBox(run, caption, text)
        eventually(lambda: self.assertEqual([w.title for w in run.list_windows()], [caption]))
        run.press_button("OK")
        self.assertEqual(run.wait_exit(), 1)
        self.assertEqual([w.title for w in run.seen], [caption])
        self.assertEqual(run.managed_windows(), [caption])


class Expand:
    """A REG_EXPAND_SZ registry value."""

    def __init__(self, text):
        self.text = text


def _reg_escape(text):
    return text.replace("\\", "\\\\").replace('"', '\\"')


def _hex2_lines(label, text):
    data = (text + "\0").encode("utf-16-le")
    head = f"{label}=hex(2):"
    items = [f"{b:02x}" for b in data]
    lines, line = [], head
    for i, item in enumerate(items):
        piece = item + ("," if i < len(items) - 1 else "")
        if len(line) + len(piece) > 77 and line.strip():
            lines.append(line + "\\")
            line = "  "
        line += piece
    lines.append(line)
    return lines


def _po_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


OLD_MTIME_NS = 1_000_000_000 * 10**9


def snapshot(path):
    """Content and times of a file, to tell that a run left it alone.  Any write changes the
    change time (ctime), which no program can set back; the digest covers the first 256 MiB,
    so that a sparse file of many gigabytes is not read to its end."""
    st = os.stat(path)
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
            if f.tell() >= 256 << 20:
                break
    return digest.hexdigest(), st.st_size, st.st_mtime_ns, st.st_ctime_ns


def java_home():
    """The machine's real JDK home: two levels above the resolved java executable."""
    java = shutil.which("java", path="/usr/bin:/bin:/usr/local/bin")
    if not java:
        return None
    return os.path.dirname(os.path.dirname(os.path.realpath(java)))


def locale_available(name):
    out = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    wanted = name.lower().replace("utf-8", "utf8")
    return wanted in [x.lower() for x in out]
