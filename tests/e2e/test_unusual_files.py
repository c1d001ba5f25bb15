"""launcher.ini and the registry file when they are not what they seem: FIFOs, devices,
directories, files too large for memory. The launcher never hangs, never reads for ever and
never aborts: launcher.ini ends in its error box, the registry has no keys."""

import fcntl
import os
import struct
import sys
import termios
import time

sys.dont_write_bytecode = True  # keep the source tree clean of __pycache__

import harness  # noqa: E402
from harness import (APP_NAME, CHOICE_TITLE, FOUND_MESSAGE, JRE_KEY, MSG_CONFIG_BROKEN,  # noqa: E402
                     MSG_LAUNCH_FAILED, MSG_NO_BROWSER, Expand, LauncherTestCase)


class UnusualFilesTestCase(LauncherTestCase):

    def installer(self):
        with open(os.path.join(self.cwd, "installer.jar"), "wb") as f:
            f.write(b"PK\x05\x06" + b"\0" * 18)

    def assertInstallerRan(self, run, home):
        self.assertEqual(run.wait_exit(), 0, f"stderr: {run.stderr()!r}")
        self.assertEqual(run.stdout(), FOUND_MESSAGE)
        self.assertEqual([(c.program, c.argv) for c in self.calls("java")],
                         [(os.fsencode(home) + b"/bin/java", [b"-jar", b"installer.jar"])])
        self.assertEqual(run.managed_windows(), [])


class UnusualConfiguration(UnusualFilesTestCase):

    def test_no_text_to_read(self):
        def fifo_without_a_writer(case):
            os.mkfifo(os.path.join(case.cwd, "launcher.ini"))

        def link_to_dev_zero(case):
            # Endless zeros: a NUL ends the text, so the text is empty.
            os.symlink("/dev/zero", os.path.join(case.cwd, "launcher.ini"))

        for setup in (fifo_without_a_writer, link_to_dev_zero):
            with self.case(setup.__name__):
                setup(self)
                run = self.launch(env={"JAVA_HOME": self.fake_jre()})
                self.assertOnlyWindowIsBox(run, APP_NAME, MSG_CONFIG_BROKEN)
                self.assertEqual(run.stdout(), b"")
                self.assertEqual(self.calls("java"), [])

    def test_fifo_with_a_writer_is_read_by_the_rules(self):
        self.installer()
        path = os.path.join(self.cwd, "launcher.ini")
        os.mkfifo(path)
        # The test holds the FIFO open for writing before the launcher starts, so the writer
        # is there whatever the timing; it lets go once the launcher has taken the text.
        writer = os.open(path, os.O_RDWR | os.O_NONBLOCK)
        try:
            os.write(writer, b"jar = installer.jar\n")
            home = self.fake_jre()
            run = self.launch(env={"JAVA_HOME": home})
            deadline = time.monotonic() + harness.seconds(10)
            while self.unread(writer) and time.monotonic() < deadline:
                time.sleep(0.02)
            self.assertEqual(self.unread(writer), 0, "the launcher did not read the FIFO")
        finally:
            os.close(writer)
        self.assertInstallerRan(run, home)

    def test_sparse_file_of_200_gigabytes(self):
        # The text ends at the first NUL, right after the jar line: only that much is read,
        # and no room is taken for the rest.
        self.installer()
        path = self.write_ini("jar = installer.jar\n")
        os.truncate(path, 200 * 1024 ** 3)
        os.utime(path, ns=(harness.OLD_MTIME_NS, harness.OLD_MTIME_NS))
        home = self.fake_jre()
        run = self.launch(env={"JAVA_HOME": home})
        self.assertInstallerRan(run, home)

    @staticmethod
    def unread(fd):
        return struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0\0\0\0"))[0]

    def test_too_large_for_memory(self):
        # The launcher's data (heap and other private writable memory: ulimit -d) is limited to
        # what it needs to show its box and some room, and the file is larger than the whole
        # limit. The room for the text grows as the file is read, so an allocation fails
        # part way through the read, at the latest when the text would have to hold more
        # than the whole limit, whatever else the launcher holds by then.
        self.write_ini("; no jar\n")
        probe = self.launch(env={"JAVA_HOME": self.fake_jre()})
        probe.read_message_box()
        with open(f"/proc/{probe.popen.pid}/status") as f:
            data_kb = int(next(l for l in f if l.startswith("VmData:")).split()[1])
        probe.press_button("OK")
        self.assertEqual(probe.wait_exit(), 1)
        limit_kb = data_kb + 100 * 1024

        path = os.path.join(self.cwd, "launcher.ini")
        with open(path, "wb") as f:
            f.write(b"jar = ")
            chunk = b"a" * (1 << 20)
            for _ in range(limit_kb // 1024 + 64):
                f.write(chunk)
            f.write(b".jar\n")
        os.utime(path, ns=(harness.OLD_MTIME_NS, harness.OLD_MTIME_NS))
        limited = self.launcher_script("limited-launcher", f'ulimit -d {limit_kb}\nexec "$launcher" "$@"')

        run = self.launch(env={"JAVA_HOME": self.fake_jre()}, program=limited)
        caption, text = run.read_message_box()
        self.assertEqual((caption, text), (APP_NAME, MSG_CONFIG_BROKEN))
        run.press_button("OK")
        self.assertEqual(run.wait_exit(), 1)
        self.assertEqual(run.stdout(), b"")
        self.assertEqual(self.calls("java"), [])


class UnusualRegistry(UnusualFilesTestCase):

    def test_registry_that_cannot_be_read_has_no_keys(self):
        # JAVA_HOME decides, as when there is no registry file at all.
        def directory(case):
            path = os.path.join(case.tmp, "registry.d")
            os.mkdir(path)
            return path

        def fifo_without_a_writer(case):
            path = os.path.join(case.tmp, "registry.fifo")
            os.mkfifo(path)
            return path

        def link_to_dev_zero(case):
            path = os.path.join(case.tmp, "registry.reg")
            os.symlink("/dev/zero", path)
            return path

        for setup in (directory, fifo_without_a_writer, link_to_dev_zero):
            with self.case(setup.__name__):
                self.installer()
                self.write_ini("jar = installer.jar\n")
                home = self.fake_jre()
                run = self.launch(env={"LAUNCHER_REGISTRY": setup(self), "JAVA_HOME": home})
                self.assertInstallerRan(run, home)

    def test_long_continued_value_is_read_at_once(self):
        # An expandable value of a megabyte (UTF-16), written as regedit writes it: about
        # 43,000 hex(2) lines continued with backslashes, beside the JRE's entries.
        self.installer()
        self.write_ini("jar = installer.jar\n")
        home = self.fake_jre(os.path.join(self.tmp, "registered jre"))
        padding = "".join(chr(0x41 + n % 26) for n in range(512 * 1024))
        registry = self.write_registry({
            JRE_KEY: {"CurrentVersion": "1.8"},
            JRE_KEY + r"\1.8": {"Padding": Expand(padding), "JavaHome": Expand(home)}})
        self.assertGreater(os.path.getsize(registry), 3 * 1024 * 1024)
        run = self.launch(env={"LAUNCHER_REGISTRY": registry})
        self.assertInstallerRan(run, home)


class RegistryCost(UnusualFilesTestCase):

    def test_memory_follows_the_size_of_the_file(self):
        # A JRE key, then 20 MB of blank lines: the launcher's peak memory, read while the
        # installer runs, grows by no more than 4 bytes for each byte of the file.
        size = 20 * 1024 * 1024

        def peak(blank_lines):
            with self.case(f"{blank_lines} blank lines"):
                self.installer()
                self.write_ini("jar = installer.jar\n")
                record = os.path.join(self.tmp, "peak")
                home = self.fake_jre(os.path.join(self.tmp, "registered jre"),
                                     script=f'grep VmHWM /proc/$PPID/status > "{record}"')
                registry = self.write_registry({JRE_KEY: {"CurrentVersion": "1.8"},
                                                JRE_KEY + r"\1.8": {"JavaHome": home}})
                with open(registry, "ab") as f:
                    f.write(b"\n" * blank_lines)
                run = self.launch(env={"LAUNCHER_REGISTRY": registry})
                self.assertInstallerRan(run, home)
                with open(record) as f:
                    return int(f.read().split()[1]) * 1024

        grown = peak(size) - peak(0)
        self.assertLessEqual(grown, 4 * size, f"{grown / size:.1f} bytes of memory per byte of file")


class MemoryRunningOut(UnusualFilesTestCase):
    """Memory that runs out never aborts the launcher. Where the input has a fallback (the
    registry names no JRE, launcher.ini is broken) that is taken; anywhere else the run ends
    with status 1 and a line on standard error. The failing allocations are made by a
    library loaded into the launcher, the same on every machine."""

    MiB = 1024 * 1024

    def failing_allocations(self, from_bytes, spare=0):
        """The environment that makes every allocation of at least from_bytes fail, after
        the first spare of them."""
        library = os.environ.get("FAILING_MALLOC")
        if not library:
            self.skipTest("FAILING_MALLOC does not name the failing allocation library (ctest sets it)")
        return {"LD_PRELOAD": library, "FAILING_MALLOC_FROM": str(from_bytes),
                "FAILING_MALLOC_SPARE": str(spare)}

    def test_registry_value_too_large_to_use_means_no_key(self):
        # A JavaHome of 16 MiB takes 64 MiB as text (four bytes a character). The registry's
        # step of the search makes four allocations of 48 MiB or more, always these, one after
        # the other: the value read as text, its copy into the home found, the path made of the
        # home, and that path's copy into the result. Everything else stays below 48 MiB (the
        # file and its parsed value take 16 MiB each) and never fails, so the row's spare count
        # alone decides which of the four fails. Whichever does, the registry names no JRE and
        # JAVA_HOME's installer runs; when none fails, the registry's home is used, and its
        # path is too long to start.
        cases = [
            # (name, large allocations that succeed before the rest fail, or None for no
            #  failing allocation, JAVA_HOME's installer runs)
            ("every large allocation fails: the value read as text", 0, True),
            ("the value's copy into the home found fails", 1, True),
            ("the path made of the home fails", 2, True),
            ("the path's copy into the result fails", 3, True),
            # The same registry with memory enough: its value is used, not refused for its size.
            ("no allocation fails", None, False),
        ]
        for name, spare, fallback in cases:
            with self.case(name):
                self.installer()
                self.write_ini("jar = installer.jar\n")
                registered = os.path.join(self.tmp, "r" * (16 * self.MiB))
                registry = self.write_registry({JRE_KEY: {"CurrentVersion": "1.8"},
                                                JRE_KEY + r"\1.8": {"JavaHome": registered}})
                home = self.fake_jre()
                env = {"LAUNCHER_REGISTRY": registry, "JAVA_HOME": home}
                if spare is not None:
                    env.update(self.failing_allocations(48 * self.MiB, spare))
                run = self.launch(env=env)
                if fallback:
                    self.assertInstallerRan(run, home)
                else:
                    self.assertMessageBox(run, APP_NAME, MSG_LAUNCH_FAILED, timeout=30)
                    run.press_button("OK")
                    self.assertEqual(run.wait_exit(), 1)
                    self.assertEqual(run.stdout(), FOUND_MESSAGE)
                    self.assertEqual(self.calls("java"), [])

    def test_elsewhere_the_run_ends_with_status_1(self):
        # JAVA_HOME has no fallback: its value too large to make a path of ends the run.
        home = os.path.join(self.tmp, "j" * (120 * 1024))
        self.installer()
        self.write_ini("jar = installer.jar\n")
        run = self.launch(env={"JAVA_HOME": home, **self.failing_allocations(450 * 1024)})
        self.assertEqual(run.wait_exit(timeout=30), 1)
        self.assertEqual(run.stderr(), b"Vorlane launcher: out of memory\n")
        self.assertEqual(run.stdout(), b"")
        self.assertEqual(self.calls("java"), [])
        self.assertEqual(run.managed_windows(), [])

    def test_log_entry_of_a_failed_start_shows_only_the_start_of_a_long_address(self):
        # A 16 MiB download address can't be handed to a program (E2BIG). The log entry of
        # that failure, never shown on this road, formats only the start of the address: the
        # one large allocation, the address as the launcher holds it, is all it takes.
        self.write_ini(b"jar = installer.jar\ndownload = https://example.org/" +
                       b"a" * (16 * self.MiB) + b"\n")
        self.fake_on_path("xdg-open")
        run = self.launch(path_fakes=True, env=self.failing_allocations(48 * self.MiB, 1))
        run.wait_for_window(CHOICE_TITLE, timeout=60)
        run.key("Return", window=CHOICE_TITLE)
        self.assertMessageBox(run, APP_NAME, MSG_NO_BROWSER, timeout=30)
        run.press_button("OK")
        self.assertEqual(run.wait_exit(), 1)
        self.assertEqual(self.calls("xdg-open"), [])


if __name__ == "__main__":
    harness.main()
