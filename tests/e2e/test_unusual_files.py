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
from harness import (APP_NAME, FOUND_MESSAGE, JRE_KEY, MSG_CONFIG_BROKEN, Expand,  # noqa: E402
                     LauncherTestCase)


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

    @staticmethod
    def unread(fd):
        return struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0\0\0\0"))[0]

    def test_too_large_for_memory(self):
        # The launcher's data (heap and other private writable memory: ulimit -d) is limited to
        # what it needs to show its box and some room, and the file is larger than the whole
        # limit: the allocation for the text fails before the first read, whatever else the
        # launcher holds by then.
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
        limited = os.path.join(self.tmp, "limited-launcher")
        with open(limited, "w") as f:
            f.write(f'#!/bin/sh\nulimit -d {limit_kb}\nexec "{os.environ["LAUNCHER"]}" "$@"\n')
        os.chmod(limited, 0o755)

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


if __name__ == "__main__":
    harness.main()
