"""The road without a JRE: the choice dialog is offered until a way out has been carried out
(a located java runs the installer, the JRE installation program or the download page is
started) or the dialog is closed; failed starts are fatal; messages that the toolkit held
since the start appear over the dialog."""

import os
import re
import sys

sys.dont_write_bytecode = True  # keep the source tree clean of __pycache__

import harness  # noqa: E402
from harness import (APP_NAME, CHOICE_TITLE, FOUND_MESSAGE, ITEM_INSTALL, ITEM_LOCATE,  # noqa: E402
                     JRE_KEY, MSG_LAUNCH_FAILED, MSG_NO_BROWSER, MSG_NO_INSTALLER, MSG_NO_JRE_INSTALL,
                     SELECTOR_TITLE, LauncherTestCase, eventually)

ADDRESS = "https://example.org/java/download"
LOG_ERROR_CAPTION = APP_NAME + " Error"
SAVE_LOG_TITLE = "Save log file"


def visible_titles(run):
    return [w.title for w in run.list_windows()]


class ChoiceLoopTestCase(LauncherTestCase):

    def choose(self, run, item):
        """Clicks a radio item of the dialog and waits until it is the selected one."""
        run.click(run.wait_for_window(CHOICE_TITLE).control("radio button", item))
        eventually(lambda: self.assertEqual(run.wait_for_window(CHOICE_TITLE).selected_items, [item],
                                            f"clicking {item!r} did not select it"), timeout=5)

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
            os.path.exists(saved) and os.path.getsize(saved) and SAVE_LOG_TITLE not in visible_titles(run),
            "the log window did not save its messages"), timeout=5)
        with open(saved, encoding="utf-8") as f:
            return [re.sub(r"^\d\d:\d\d:\d\d: ", "", line) for line in f.read().splitlines()]


class LocateJava(ChoiceLoopTestCase):

    def test_cancelled_selector_brings_the_dialog_back_until_a_java_is_picked(self):
        self.write_ini(f"jar = installer.jar\ndownload = {ADDRESS}\n")
        with open(os.path.join(self.cwd, "installer.jar"), "wb") as f:
            f.write(b"PK\x05\x06" + b"\0" * 18)
        # A java elsewhere, in a folder with a blank in its name; it runs until the test lets
        # it end.
        java = os.path.join(self.fake_jre(os.path.join(self.tmp, "my jre"), hold=True), "bin", "java")
        self.fake_on_path("xdg-open")
        run = self.launch(path_fakes=True)
        first_place = run.wait_for_window(CHOICE_TITLE).inside
        self.choose(run, ITEM_LOCATE)

        cancels = [
            ("Escape", lambda: run.key("Escape", window=SELECTOR_TITLE)),
            ("the Cancel button", lambda: run.press_button("Cancel", window=SELECTOR_TITLE)),
        ]
        for name, cancel in cancels:
            run.press_button("Ok", window=CHOICE_TITLE)
            run.wait_for_window(SELECTOR_TITLE)
            cancel()

            def back_as_it_was():
                w = run.wait_for_window(CHOICE_TITLE)
                self.assertEqual(w.selected_items, [ITEM_LOCATE], f"selection after cancelling with {name}")
                self.assertEqual(w.inside, first_place, f"place after cancelling with {name}")
                self.assertNotIn(SELECTOR_TITLE, visible_titles(run))

            eventually(back_as_it_was)

        run.press_button("Ok", window=CHOICE_TITLE)
        run.wait_for_window(SELECTOR_TITLE)
        run.key("ctrl+l", window=SELECTOR_TITLE)
        run.type_text(java)
        run.key("Return")
        call = self.wait_for_call("java")
        # The installer runs while the dialog stays hidden.
        eventually(lambda: self.assertNotIn(CHOICE_TITLE, visible_titles(run)))
        self.assertTrue(run.running(), "the launcher did not wait for the installer")
        self.release("java")
        self.assertEqual(run.wait_exit(), 0)

        self.assertEqual(call.program, os.fsencode(java))
        self.assertEqual(call.argv, [b"-jar", b"installer.jar"])
        # Started in the launcher's own working directory: the relative archive name holds.
        self.assertEqual(call.cwd, os.fsencode(os.path.realpath(self.cwd)))
        self.assertEqual(len(self.calls("java")), 1)
        self.assertEqual(self.calls("xdg-open"), [])
        self.assertEqual(run.managed_windows(), [CHOICE_TITLE, SELECTOR_TITLE] * 3)
        self.assertEqual(run.stdout(), b"")


class StartedWithoutWaiting(ChoiceLoopTestCase):

    def test_install_starts_the_program_with_its_arguments_and_leaves_it_running(self):
        # Unix shell-like words: double and single quotes, a backslash before a blank
        # (written doubled in launcher.ini).
        self.write_ini("jar = installer.jar\n"
                       """jre = jre-setup --mode "silent install" 'two  words' "it's" 'say "hi"' """
                       "a\\\\ b\n")
        # The program runs until the test lets it end: the launcher must end before.
        self.fake_on_path("jre-setup", hold=True)
        run = self.launch(path_fakes=True)
        self.choose(run, ITEM_INSTALL)
        run.press_button("Ok", window=CHOICE_TITLE)
        self.assertEqual(run.wait_exit(), 0)

        call = self.wait_for_call("jre-setup")
        self.assertEqual(call.argv,
                         [b"--mode", b"silent install", b"two  words", b"it's", b'say "hi"', b"a b"])
        self.assertEqual(call.cwd, os.fsencode(os.path.realpath(self.cwd)))
        pid = int(os.path.basename(call.path).rsplit("-", 1)[1])
        with open(f"/proc/{pid}/stat", "rb") as f:
            state = f.read().rsplit(b")", 1)[1].split()[0]
        self.assertNotEqual(state, b"Z", "the JRE installation program ended with the launcher")
        self.release("jre-setup")
        self.assertEqual(run.managed_windows(), [CHOICE_TITLE])

    def test_download_hands_the_address_over_whole(self):
        cases = [
            # (name, download line of launcher.ini, the address xdg-open receives)
            ("blanks inside", "download = https://example.org/get java/now please\n",
             b"https://example.org/get java/now please"),
            ("quotes and shell signs", """download = https://example.org/a?q='x y'&r="z"|w;v>u\n""",
             b"""https://example.org/a?q='x y'&r="z"|w;v>u"""),
            # Blanks alone count as a download page.
            ("only blanks", 'download = "   "\n', b"   "),
        ]
        for name, line, address in cases:
            with self.case(name):
                self.write_ini("jar = installer.jar\n" + line)
                self.fake_on_path("xdg-open")
                run = self.launch(path_fakes=True)
                run.wait_for_window(CHOICE_TITLE)
                run.key("Return", window=CHOICE_TITLE)
                self.assertEqual(run.wait_exit(), 0)
                call = self.wait_for_call("xdg-open")
                self.assertEqual(call.argv, [address])
                self.assertEqual(call.cwd, os.fsencode(os.path.realpath(self.cwd)))
                self.assertEqual(run.managed_windows(), [CHOICE_TITLE])


class FailedStart(ChoiceLoopTestCase):

    def test_a_program_that_cannot_start_is_fatal(self):
        def not_executable():
            os.chmod(self.fake_on_path("jre-setup"), 0o644)

        def installer():
            open(os.path.join(self.cwd, "installer.jar"), "wb").close()

        cases = [
            # (name, launcher.ini lines, setup, environment, item or None for Enter,
            #  file typed into the file selector or None, message)
            ("JRE installation program missing", "jre = /nonexistent/jre-setup --silent\n",
             None, {}, ITEM_INSTALL, None, MSG_NO_JRE_INSTALL),
            ("JRE installation program not executable", "jre = jre-setup\n",
             not_executable, {}, ITEM_INSTALL, None, MSG_NO_JRE_INSTALL),
            # The launcher itself is started by its full path.
            ("no xdg-open on PATH", f"download = {ADDRESS}\n",
             None, {"PATH": "fake-bin"}, None, None, MSG_NO_BROWSER),
            # The file selector takes a name that does not exist, in a folder that does.
            ("a located java that does not exist", "", installer, {}, ITEM_LOCATE,
             "{tmp}/no-such-java", MSG_LAUNCH_FAILED),
            # The archive is looked for before the located java would be started.
            ("a located java without the installer archive", "", self.fake_jre, {}, ITEM_LOCATE,
             "{tmp}/jre/bin/java", MSG_NO_INSTALLER),
        ]
        for name, config, setup, env, item, typed, message in cases:
            with self.case(name):
                self.write_ini("jar = installer.jar\n" + config)
                if setup:
                    setup()
                env = {k: (self.fake_bin if v == "fake-bin" else v) for k, v in env.items()}
                run = self.launch(env=env, path_fakes=True)
                run.wait_for_window(CHOICE_TITLE)
                if item:
                    self.choose(run, item)
                    run.press_button("Ok", window=CHOICE_TITLE)
                else:
                    run.key("Return", window=CHOICE_TITLE)
                if typed:
                    run.wait_for_window(SELECTOR_TITLE)
                    run.key("ctrl+l", window=SELECTOR_TITLE)
                    run.type_text(typed.format(tmp=self.tmp))
                    run.key("Return")
                self.assertMessageBox(run, APP_NAME, message)
                eventually(lambda: self.assertNotIn(CHOICE_TITLE, visible_titles(run)))
                run.press_button("OK")
                self.assertEqual(run.wait_exit(), 1)
                self.assertEqual(run.managed_windows(),
                                 [CHOICE_TITLE] + [SELECTOR_TITLE] * bool(typed) + [APP_NAME])
                self.assertNothingStarted()


class HeldMessages(ChoiceLoopTestCase):

    VERSION_KEY = r"HKLM\SOFTWARE\JavaSoft\Java Runtime Environment\1.8"

    def test_shown_right_after_the_dialog_comes_up(self):
        error = r" \(error \d+: .+\)$"
        cases = [
            # (name, launcher.ini, registry or None, patterns of the messages in order)
            ("registry names a version without its key", "jar = installer.jar\n",
             {JRE_KEY: {"CurrentVersion": "1.8"}},
             [re.escape(f"Can't open registry key '{self.VERSION_KEY}'") + error,
              re.escape(f"Can't read value of '{self.VERSION_KEY}\\JavaHome'") + error]),
            ("key line without an equals sign", "jar = installer.jar\nbroken line\n", None, [r".*\S"]),
            # Names are shown as text, whatever the registry file's encoding.
            ("a version named in UTF-8", "jar = installer.jar\n",
             {JRE_KEY: {"CurrentVersion": "1.8-\u00fc"}},
             [re.escape(f"Can't open registry key '{self.VERSION_KEY}-\u00fc'") + error,
              re.escape(f"Can't read value of '{self.VERSION_KEY}-\u00fc\\JavaHome'") + error]),
            ("a version named in UTF-16", "jar = installer.jar\n",
             ({JRE_KEY: {"CurrentVersion": "1.8-\u00fc"}}, "utf-16"),
             [re.escape(f"Can't open registry key '{self.VERSION_KEY}-\u00fc'") + error,
              re.escape(f"Can't read value of '{self.VERSION_KEY}-\u00fc\\JavaHome'") + error]),
            ("nothing to report", "jar = installer.jar\n", None, []),
        ]
        for name, ini, registry, patterns in cases:
            with self.case(name):
                self.write_ini(ini)
                env = {}
                if registry:
                    keys, encoding = registry if isinstance(registry, tuple) else (registry, "utf-8")
                    env["LAUNCHER_REGISTRY"] = self.write_registry(keys, encoding=encoding)
                run = self.launch(env=env)
                run.wait_for_window(CHOICE_TITLE)
                if patterns:
                    # Without any input, over the dialog.
                    messages = self.held_messages(run)
                    self.assertEqual(len(messages), len(patterns), messages)
                    for pattern, message in zip(patterns, messages):
                        self.assertRegex(message, pattern)
                    self.assertEqual(run.managed_windows()[:2], [CHOICE_TITLE, LOG_ERROR_CAPTION])
                    eventually(lambda: self.assertIn(CHOICE_TITLE, visible_titles(run)))
                    run.press_button("OK", window=LOG_ERROR_CAPTION)
                # The dialog goes on as usual.
                run.close_window(CHOICE_TITLE)
                self.assertEqual(run.wait_exit(), 0)
                if not patterns:
                    # Messages held to the end would have come up before the launcher could end.
                    self.assertEqual(run.managed_windows(), [CHOICE_TITLE])

    def test_never_shown_on_the_found_road(self):
        self.write_ini("jar = installer.jar\nbroken line\n")
        with open(os.path.join(self.cwd, "installer.jar"), "wb") as f:
            f.write(b"PK\x05\x06" + b"\0" * 18)
        registry = self.write_registry({JRE_KEY: {"CurrentVersion": "1.8"}})
        run = self.launch(env={"LAUNCHER_REGISTRY": registry, "JAVA_HOME": self.fake_jre()})
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(run.stdout(), FOUND_MESSAGE)
        self.assertEqual([c.argv for c in self.calls("java")], [[b"-jar", b"installer.jar"]])
        self.assertEqual(run.managed_windows(), [])


class BrokenCatalogs(ChoiceLoopTestCase):
    """A launcher.mo that is broken must neither stop the launcher nor be reported twice."""

    def test_a_translation_that_changes_the_placeholder_is_shown_as_written(self):
        # A translation is never used as a format string: "%d" in it is only text.
        self.write_catalog({"Can't read value of '%s'": "Wert '%d' nicht lesbar"})
        self.write_ini("jar = installer.jar\n")
        # The version key exists without JavaHome: one message, in a message box.
        registry = self.write_registry({JRE_KEY: {"CurrentVersion": "1.8"},
                                        JRE_KEY + "\\1.8": {}})
        run = self.launch(env={"LAUNCHER_REGISTRY": registry, "LANG": "de_DE.UTF-8"})
        run.wait_for_window(CHOICE_TITLE)
        messages = self.held_messages(run)
        self.assertEqual(len(messages), 1, messages)
        self.assertRegex(messages[0], r"^Wert '%d' nicht lesbar \(error \d+: .+\)$")
        run.press_button("OK", window=LOG_ERROR_CAPTION)
        run.close_window(CHOICE_TITLE)
        self.assertEqual(run.wait_exit(), 0)

    def test_an_invalid_catalog_is_reported_once_and_not_used(self):
        os.makedirs(os.path.join(self.cwd, "de", "LC_MESSAGES"))
        with open(os.path.join(self.cwd, "de", "LC_MESSAGES", "launcher.mo"), "wb") as f:
            f.write(b"not a catalog" * 10)
        self.write_ini("jar = installer.jar\n")
        run = self.launch(env={"LANG": "de_DE.UTF-8"})
        eventually(lambda: self.assertIn(ITEM_LOCATE,
                                         [c.name for c in run.wait_for_window(CHOICE_TITLE).controls]))
        messages = self.held_messages(run, caption=APP_NAME + " Warning", save="Speichern")
        self.assertEqual(sum("is not a valid message catalog" in m for m in messages), 1, messages)
        run.press_button("OK", window=APP_NAME + " Warning")
        run.close_window(CHOICE_TITLE)
        self.assertEqual(run.wait_exit(), 0)


if __name__ == "__main__":
    harness.main()
