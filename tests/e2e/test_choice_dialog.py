"""The choice dialog "Ombrel Installer Helper" as the user meets it when no JRE is found:
its contents for each configuration, how it is confirmed and closed, its size and layout,
and its texts in another language."""

import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source tree clean of __pycache__

import harness  # noqa: E402
from harness import (CHOICE_TITLE, ITEM_DOWNLOAD as DOWNLOAD, ITEM_INSTALL as INSTALL,  # noqa: E402
                     ITEM_LOCATE as LOCATE, SELECTOR_TITLE, LauncherTestCase, eventually, poll, seconds)

EXPLANATION = ("The software that you are trying to install requires a Java Runtime Environment.\n"
               "The Java Runtime Environment could not be detected on your computer but it can be "
               "installed for you.")
CHOICES_LABEL = "You have the following installation choices:"
OK = "Ok"

ADDRESS = "https://example.org/java/download"


def offset(control, window):
    """Where a control sits inside its window, and its size."""
    x, y, w, h = control.extents
    wx, wy, _, _ = window.inside
    return (x - wx, y - wy, w, h)


def items(window):
    """The radio items top to bottom: (text, can be chosen, selected)."""
    return [(r.name, {"ENABLED", "SENSITIVE"} <= r.states, "CHECKED" in r.states)
            for r in window.radio_buttons]


def x_display(args):
    return subprocess.run(["xdotool", *args], env=harness.desktop().base_env(), capture_output=True,
                          text=True, timeout=seconds(10)).stdout


def x_property(window, name):
    return subprocess.run(["xprop", "-id", window.xid, name], capture_output=True, text=True,
                          env=harness.desktop().base_env(), timeout=seconds(10)).stdout


class ChoiceDialogTestCase(LauncherTestCase):

    def show_dialog(self, config, env=None):
        """Starts the launcher without a JRE, with fakes for every program it may start."""
        self.write_ini("jar = installer.jar\n" + config)
        for name in ("xdg-open", "jre-setup"):
            self.fake_on_path(name)
        run = self.launch(env=env, path_fakes=True)
        return run, run.wait_for_window(CHOICE_TITLE)

    def select(self, run, window, text):
        """Clicks a radio item; returns the dialog once that item is the selected one."""
        run.click(window.control("radio button", text))
        return self.wait_selected(run, text)

    def wait_selected(self, run, text, timeout=5):
        def selected():
            window = run.wait_for_window(CHOICE_TITLE)
            self.assertEqual([name for name, _, checked in items(window) if checked], [text])
            return window
        return eventually(selected, timeout)

    def assertCentred(self, window, screen_size):
        """The program put the window in the middle of the screen, within 2 pixels.

        openbox centres a dialog without a parent by itself, whatever its placement policy,
        unless the program gave a position of its own: so the program's position must be in
        the window's size hints.  The toolkit centres the window with the window manager's
        frame, or without it when it does not know the frame yet (at a first show): the
        frame's corner stands at one of the two places or between them."""
        self.assertRegex(x_property(window, "WM_NORMAL_HINTS"), r"(program|user) specified location",
                         "the program gave no position of its own: the window manager placed the window")
        extents = re.search(r"= (\d+), (\d+), (\d+), (\d+)", x_property(window, "_NET_FRAME_EXTENTS"))
        self.assertIsNotNone(extents, "the window manager has not framed the window")
        left, right, top, bottom = (int(v) for v in extents.groups())
        x, y, width, height = window.inside
        for axis, corner, size, frame, screen in (("x", x - left, width, left + right, screen_size[0]),
                                                  ("y", y - top, height, top + bottom, screen_size[1])):
            framed, bare = (screen - size - frame) / 2, (screen - size) / 2
            self.assertTrue(framed - 2 <= corner <= bare + 2,
                            f"the frame's corner is at {axis} = {corner}, not centred "
                            f"({framed:g} with the frame, {bare:g} without)")

    def wait_focused(self, run, text):
        """Waits until the radio item with this text has the keyboard focus; returns the dialog.
        A key that moves the focus is a round trip: once its effect shows, the dialog has
        handled every input sent before it."""
        def focused():
            window = run.wait_for_window(CHOICE_TITLE)
            self.assertEqual([r.name for r in window.radio_buttons if "FOCUSED" in r.states], [text])
            return window
        return eventually(focused)


class Contents(ChoiceDialogTestCase):

    CONFIGURATIONS = [
        # (name, launcher.ini lines, expected items: (text, can be chosen, selected))
        # Without a download page the download item is disabled and the locate item comes
        # selected, so that confirming at once never starts a download without an address.
        ("neither jre nor download", "",
         [(DOWNLOAD, False, False), (LOCATE, True, True)]),
        ("jre only", "jre = jre-setup\n",
         [(DOWNLOAD, False, False), (LOCATE, True, True), (INSTALL, True, False)]),
        ("download only", f"download = {ADDRESS}\n",
         [(DOWNLOAD, True, True), (LOCATE, True, False)]),
        ("jre and download", f"jre = jre-setup\ndownload = {ADDRESS}\n",
         [(DOWNLOAD, True, True), (LOCATE, True, False), (INSTALL, True, False)]),
    ]

    def test_items_texts_and_focus_for_each_configuration(self):
        screen = tuple(int(v) for v in x_display(["getdisplaygeometry"]).split())
        for name, config, expected in self.CONFIGURATIONS:
            with self.case(name):
                run, _ = self.show_dialog(config)

                def shown_as_expected():
                    w = run.wait_for_window(CHOICE_TITLE)
                    self.assertEqual((w.role, w.name, w.title), ("frame", CHOICE_TITLE, CHOICE_TITLE))
                    self.assertEqual(w.labels, [EXPLANATION, CHOICES_LABEL])
                    w.control("panel", CHOICES_LABEL)
                    self.assertEqual([b.name for b in w.buttons], [OK])
                    focused = [c.name for c in w.controls if "FOCUSED" in c.states]
                    self.assertEqual(focused, [OK], "the keyboard focus is not on the Ok button")
                    # Centred on the screen by the program itself.
                    self.assertCentred(w, screen)
                    # The window icon offers the three sizes of the program's own images.
                    icon = x_property(w, "_NET_WM_ICON")
                    sizes = {(int(a), int(b)) for a, b in re.findall(r"Icon \((\d+) x (\d+)\)", icon)}
                    self.assertEqual(sizes, {(16, 16), (32, 32), (48, 48)})
                    self.assertEqual(items(w), expected)

                eventually(shown_as_expected)
                self.assertNothingStarted()
                run.close_window(CHOICE_TITLE)
                self.assertEqual(run.wait_exit(), 0)


class Confirming(ChoiceDialogTestCase):

    def test_each_item_carries_out_its_way_out(self):
        both = f"jre = jre-setup --silent\ndownload = {ADDRESS}\n"

        def download_started(run, address):
            self.assertEqual(run.wait_exit(), 0)
            self.wait_for_call("xdg-open")
            self.assertEqual([c.argv for c in self.calls("xdg-open")], [[address]])
            self.assertEqual(self.calls("jre-setup"), [])

        def selector_shown(run):
            run.wait_for_window(SELECTOR_TITLE)
            self.assertEqual(self.calls("xdg-open") + self.calls("jre-setup"), [])

        def installer_started(run):
            self.assertEqual(run.wait_exit(), 0)
            self.wait_for_call("jre-setup")
            self.assertEqual([c.argv for c in self.calls("jre-setup")], [[b"--silent"]])
            self.assertEqual(self.calls("xdg-open"), [])

        cases = [
            # (name, launcher.ini lines, item to click first or None, check)
            ("Enter at once confirms the download item", both, None,
             lambda run: download_started(run, ADDRESS.encode())),
            # Without a download page, Enter at once locates a java executable and starts
            # no download.
            ("Enter at once with nothing configured", "", None, selector_shown),
            ("locate item", both, LOCATE, selector_shown),
            ("install item", both, INSTALL, installer_started),
        ]
        for name, config, item, check in cases:
            with self.case(name):
                run, w = self.show_dialog(config)
                if item is None:
                    run.key("Return", window=CHOICE_TITLE)
                else:
                    self.select(run, w, item)
                    run.press_button(OK, window=CHOICE_TITLE)
                check(run)

    def test_a_disabled_download_item_cannot_be_selected(self):
        run, w = self.show_dialog("jre = jre-setup\n")
        w = self.select(run, w, LOCATE)
        # Neither the mouse ...
        run.click(w.control("radio button", DOWNLOAD))
        run.key("Down", window=CHOICE_TITLE)
        self.wait_focused(run, INSTALL)
        self.wait_selected(run, LOCATE)
        # ... nor any key that moves between the items or chooses the focused one.  The arrows
        # move the keyboard focus between the items that can be chosen, space selects the
        # focused one: the keys do reach the other item that can be chosen.
        steps = [
            # (keys, the item selected after them)
            ("Up", LOCATE), ("Left", LOCATE), ("Home", LOCATE), ("Page_Up", LOCATE), ("space", LOCATE),
            ("Down", LOCATE), ("space", INSTALL), ("Up", INSTALL), ("space", LOCATE),
            ("Right", LOCATE), ("space", INSTALL), ("Left", INSTALL), ("space", LOCATE),
            ("End", LOCATE), ("Up", LOCATE), ("space", LOCATE),
        ]
        for keys, selected in steps:
            run.key(keys, window=CHOICE_TITLE)
            self.wait_selected(run, selected)
        # Confirming never starts a download: the file selector comes, and nothing else.
        run.press_button(OK, window=CHOICE_TITLE)
        run.wait_for_window(SELECTOR_TITLE)
        self.assertNothingStarted()
        run.kill()


class Closing(ChoiceDialogTestCase):

    def test_closing_the_window_ends_the_run_without_carrying_out_anything(self):
        def window_menu_close(run):
            def active():
                return "ACTIVE" in run.wait_for_window(CHOICE_TITLE).states
            eventually(lambda: self.assertTrue(active(), "the dialog is not the active window"))
            run.key("alt+space", window=CHOICE_TITLE)
            # The open window menu takes the keyboard from the dialog.
            eventually(lambda: self.assertFalse(active(), "the window menu did not open"))
            run.key("c")

        def close_box_after_a_cancelled_file_selector(run):
            self.select(run, run.wait_for_window(CHOICE_TITLE), LOCATE)
            run.press_button(OK, window=CHOICE_TITLE)
            run.wait_for_window(SELECTOR_TITLE)
            run.key("Escape", window=SELECTOR_TITLE)
            self.wait_selected(run, LOCATE)
            run.close_window(CHOICE_TITLE)

        cases = [
            # (name, how the user closes, windows the run shows)
            ("close box", lambda run: run.close_window(CHOICE_TITLE), [CHOICE_TITLE]),
            ("Alt+F4", lambda run: run.key("alt+F4", window=CHOICE_TITLE), [CHOICE_TITLE]),
            ("window menu Close", window_menu_close, [CHOICE_TITLE]),
            # The earlier confirmation of the locate item is not carried out again.
            ("close box after a cancelled file selector", close_box_after_a_cancelled_file_selector,
             [CHOICE_TITLE, SELECTOR_TITLE, CHOICE_TITLE]),
        ]
        for name, close, windows in cases:
            with self.case(name):
                # The download item is selected: a confirmation would start xdg-open.
                run, _ = self.show_dialog(f"jre = jre-setup\ndownload = {ADDRESS}\n")
                close(run)
                self.assertEqual(run.wait_exit(), 0)
                self.assertNothingStarted()
                self.assertEqual(run.managed_windows(), windows)
                self.assertEqual(run.stdout(), b"")

    def test_escape_does_nothing(self):
        run, w = self.show_dialog(f"jre = jre-setup\ndownload = {ADDRESS}\n")
        self.select(run, w, INSTALL)
        run.key("Escape", window=CHOICE_TITLE)
        # GTK handles the keys in order: once the next one has moved the focus, Escape has been
        # handled.
        run.key("Up", window=CHOICE_TITLE)
        self.wait_focused(run, LOCATE)
        self.assertTrue(run.running(), "Escape ended the run")
        self.wait_selected(run, INSTALL)
        self.assertNothingStarted()
        self.assertEqual(run.managed_windows(), [CHOICE_TITLE])
        run.close_window(CHOICE_TITLE)
        self.assertEqual(run.wait_exit(), 0)
        self.assertNothingStarted()


class SizeAndLayout(ChoiceDialogTestCase):

    def layout(self, run):
        w = run.wait_for_window(CHOICE_TITLE)
        return (w.inside,
                offset(w.control("label", EXPLANATION), w),
                offset(w.control("panel", CHOICES_LABEL), w),
                offset(w.button(OK), w))

    def resize(self, run, width, height):
        x_display(["windowsize", run._xwindow(CHOICE_TITLE), str(width), str(height)])

    def geometry(self, run):
        """(x, y, width, height) of the dialog as the X server has it."""
        out = x_display(["getwindowgeometry", run._xwindow(CHOICE_TITLE)])
        return tuple(int(v) for v in re.search(r"Position: (-?\d+),(-?\d+).*Geometry: (\d+)x(\d+)",
                                               out, re.S).groups())

    def test_first_size_is_the_minimum_and_the_radio_box_takes_the_growth(self):
        run, _ = self.show_dialog(f"jre = jre-setup\ndownload = {ADDRESS}\n")

        def fitted():
            first, text, radio, button = self.layout(run)
            width, height = first[2:]
            # Fitted: a 10-pixel border around each of the three, stacked top to bottom.
            self.assertEqual(text[:2], (10, 10))
            self.assertEqual((radio[0], radio[2]), (10, width - 20))
            self.assertEqual(radio[1], text[1] + text[3] + 20)
            self.assertEqual(button[1], radio[1] + radio[3] + 20)
            self.assertEqual(button[1] + button[3] + 10, height)
            self.assertLessEqual(abs(button[0] + button[2] / 2 - width / 2), 1)
            return first, text, radio, button

        first, text, radio, button = eventually(fitted)
        width, height = first[2:]

        # It cannot be made smaller than its first size: the request is refused.  The window
        # manager handles a window's requests in order: once the move asked for next is done,
        # the size request has been handled too.
        x, y, first_width, first_height = self.geometry(run)
        self.resize(run, width // 2, height // 2)
        x_display(["windowmove", run._xwindow(CHOICE_TITLE), str(x + 40), str(y + 30)])
        moved = poll(lambda: self.geometry(run), lambda geometry: geometry[:2] != (x, y))
        self.assertNotEqual(moved[:2], (x, y), "the window manager did not move the dialog")
        self.assertEqual(moved[2:], (first_width, first_height),
                         "the dialog became smaller than its first size")

        # Enlarged, all the growth goes to the radio box; the text stays at the top left and
        # the button stays centred, both at their natural size.
        self.resize(run, width + 200, height + 150)

        def grown():
            (_, _, new_width, new_height), new_text, new_radio, new_button = self.layout(run)
            self.assertEqual((new_width, new_height), (width + 200, height + 150))
            self.assertEqual(new_text, text)
            self.assertEqual(new_radio, (10, radio[1], new_width - 20, radio[3] + 150))
            self.assertEqual(new_button[2:], button[2:])
            self.assertLessEqual(abs(new_button[0] + new_button[2] / 2 - new_width / 2), 1)
            self.assertEqual(new_button[1] + new_button[3] + 10, new_height)

        eventually(grown)

        run.close_window(CHOICE_TITLE)
        self.assertEqual(run.wait_exit(), 0)


class Translation(ChoiceDialogTestCase):

    GERMAN = {
        EXPLANATION: ("Die Software, die Sie installieren möchten, benötigt eine Java-Laufzeitumgebung.\n"
                      "Sie wurde auf Ihrem Rechner nicht gefunden, kann aber für Sie installiert werden."),
        CHOICES_LABEL: "Sie haben folgende Möglichkeiten:",
        DOWNLOAD: "die neueste Java-Laufzeitumgebung aus dem Internet herunterladen.",
        LOCATE: "eine schon installierte Java-Laufzeitumgebung selbst auswählen",
        INSTALL: "die mitgelieferte Java-Laufzeitumgebung automatisch installieren",
        OK: "Weiter",
        CHOICE_TITLE: "Ombrel Installationshelfer",
    }

    def test_every_text_but_the_title_is_translated(self):
        if not harness.locale_available("de_DE.UTF-8"):
            self.skipTest("no de_DE.UTF-8 locale: run tests/e2e/setup-locale.sh as root")
        self.write_catalog(self.GERMAN)
        run, _ = self.show_dialog(f"jre = jre-setup\ndownload = {ADDRESS}\n", env={"LANG": "de_DE.UTF-8"})
        de = self.GERMAN

        def translated():
            w = run.wait_for_window(CHOICE_TITLE)
            self.assertEqual((w.name, w.title), (CHOICE_TITLE, CHOICE_TITLE))
            self.assertEqual(w.labels, [de[EXPLANATION], de[CHOICES_LABEL]])
            self.assertEqual(items(w), [(de[DOWNLOAD], True, True), (de[LOCATE], True, False),
                                        (de[INSTALL], True, False)])
            self.assertEqual([b.name for b in w.buttons], [de[OK]])

        eventually(translated)
        run.close_window(CHOICE_TITLE)
        self.assertEqual(run.wait_exit(), 0)


if __name__ == "__main__":
    harness.main()
