#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Drives the web build's page in headless Chromium through chromedriver (its WebDriver protocol,
spoken here with the standard library alone), against a server on 127.0.0.1 only.

Usage: page_check.py WEB_BUILD CHECK...
  sound     Click to play starts the menu's song; a swing in the game starts a sample; both in
            a running audio context (Module.soundStarts, the sound library's counters).
  settings  A change on the options screen is stored in the browser and read again after a
            reload: the same change made again steps on from the kept value.
  input     A click swings the sword (Module.gameState) and a move of the held pointer turns
            the hero (where the browser grants the lock).
  escape    Escape ends the game on the page that offers to play again. Fails today in
            headless Chromium: neither the pointer lock nor the game reacts to the Escape key.
  walk      Holding W walks the hero, on the floor all the way.
  page      The loading bar fills and the controls line is under the picture.
  nowebgl   A browser without WebGL gets words, not a blank picture.
Exit codes: 0 every check passed, 1 one failed, 77 no web build, no chromium or no chromedriver.
Every wait is for a state of the page, bounded only so that a broken page cannot hang the run.
"""
import functools
import http.server
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request

WAIT_LIMIT = float(os.environ.get("PAGE_CHECK_WAIT", "600"))
ELEMENT = "element-6066-11e4-a52e-4f735a2d9b1e"


class Failed(Exception):
    pass


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for(what, probe, limit=WAIT_LIMIT):
    """probe() until it gives a true value, which is returned."""
    deadline = time.monotonic() + limit
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failed("waited in vain for " + what)
        time.sleep(0.1)


class Browser:
    def __init__(self, driver_port, profile, extra_args=()):
        self.base = "http://127.0.0.1:%d" % driver_port
        args = ["--headless=new", "--no-sandbox", "--enable-unsafe-swiftshader",
                "--autoplay-policy=no-user-gesture-required", "--window-size=1100,900",
                "--user-data-dir=" + profile] + list(extra_args)
        caps = {"capabilities": {"alwaysMatch": {
            "browserName": "chrome",
            "goog:chromeOptions": {"binary": shutil.which("chromium"), "args": args}}}}
        self.session = self.call("POST", "/session", caps)["sessionId"]

    def call(self, method, path, body=None):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=WAIT_LIMIT) as answer:
                return json.load(answer)["value"]
        except urllib.error.HTTPError as error:
            raise Failed("%s %s: %s" % (method, path, error.read().decode(errors="replace")))

    def s(self, path):
        return "/session/" + self.session + path

    def open(self, url):
        self.call("POST", self.s("/url"), {"url": url})

    def js(self, script, *args):
        return self.call("POST", self.s("/execute/sync"), {"script": script, "args": list(args)})

    def element(self, css):
        found = self.call("POST", self.s("/element"), {"using": "css selector", "value": css})
        return found.get(ELEMENT) or next(iter(found.values()))

    def click(self, css):
        self.call("POST", self.s("/element/" + self.element(css) + "/click"), {})

    def keys(self, *steps):
        """steps: ("down", key) / ("up", key) / a key, pressed and let go."""
        actions = []
        for step in steps:
            if isinstance(step, tuple):
                actions.append({"type": "key" + step[0].capitalize(), "value": step[1]})
            else:
                actions += [{"type": "keyDown", "value": step}, {"type": "keyUp", "value": step}]
        self.call("POST", self.s("/actions"),
                  {"actions": [{"type": "key", "id": "keyboard", "actions": actions}]})

    def mouse_click(self, css):
        """A real click at the middle of the element."""
        x, y = self.js("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                       "return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];",
                       css)
        self.call("POST", self.s("/actions"), {"actions": [{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
            "actions": [{"type": "pointerMove", "origin": "viewport", "x": x, "y": y},
                        {"type": "pointerDown", "button": 0},
                        {"type": "pointerUp", "button": 0}]}]})

    def shown(self, element_id):
        return self.js("const e = document.getElementById(arguments[0]);"
                       "return !!e && !e.hidden;", element_id)

    def state(self):
        return self.js("return Module.gameState();")

    def close(self):
        try:
            self.call("DELETE", self.s(""))
        except Exception:
            pass


def start_game(browser, url):
    """Opens the page and clicks "Click to play"; the game's menu is then up."""
    browser.open(url)
    wait_for("the page's Click to play", lambda: browser.shown("start") or browser.shown("failed"))
    if browser.shown("failed"):
        raise Failed("the page failed: " + browser.js("return document.getElementById('why')"
                                                      ".textContent;"))
    browser.click("#play")
    wait_for("the game's menu", lambda: browser.state()["running"] == 1)


def check_sound(browser, url):
    start_game(browser, url)
    wait_for("the menu song to start", lambda: browser.js("return Module.soundStarts.songs;"))
    state = browser.js("return Module.zelvo.ctx.state;")
    if state != "running":
        raise Failed("the audio context is " + str(state))
    browser.keys("\ue007")  # Enter: into the game
    wait_for("the game mode", lambda: browser.state()["mode"] == 1)
    browser.mouse_click("#canvas")  # a swing at nobody: the miss's sample
    wait_for("a sample", lambda: browser.js("return Module.soundStarts.samples;"))
    print("sound: %s" % browser.js("return JSON.stringify(Module.soundStarts);"))


SETTINGS = "/home/web_user/.config/durnhold/dnh_config.cfg"


def lower_music_volume(browser):
    """On the options screen: down to Music volume, one step lower; the volume stored."""
    browser.keys("o", "s", "s", "s", "s", "a")
    wait_for("the settings stored", lambda: browser.js("return Module.playerSettingsStored;"))
    text = browser.js("return FS.readFile(arguments[0], {encoding: 'utf8'});", SETTINGS)
    for line in text.splitlines():
        if line.startswith("MusicVolume"):
            return line.split()[1]
    raise Failed("no MusicVolume line in the stored settings")


def check_settings(browser, url):
    start_game(browser, url)
    first = lower_music_volume(browser)
    start_game(browser, url)  # the page again: a reload
    second = lower_music_volume(browser)
    print("settings: music volume %s, after a reload %s" % (first, second))
    if (first, second) != ("90", "80"):
        raise Failed("the music volume went to %s, then after a reload to %s (not 90, 80)"
                     % (first, second))


def check_input(browser, url):
    start_game(browser, url)
    browser.keys("\ue007")  # Enter: into the game
    wait_for("the game mode", lambda: browser.state()["mode"] == 1)
    wait_for("the sword at rest", lambda: browser.state()["swing"] == 0)
    browser.mouse_click("#canvas")
    wait_for("the sword to swing", lambda: browser.state()["swing"] != 0)
    print("input: a click swings the sword")
    # Mouse look: with the pointer held (the click asked for the lock), a move turns the hero.
    if browser.js("return document.pointerLockElement === document.getElementById('canvas');"):
        yaw = browser.state()["yaw"]
        browser.call("POST", browser.s("/actions"), {"actions": [{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
            "actions": [{"type": "pointerMove", "origin": "pointer", "x": 60, "y": 0}]}]})
        wait_for("the hero to turn", lambda: browser.state()["yaw"] != yaw)
        print("input: with the pointer held, a move of the mouse turns the hero")
    else:
        print("input: this browser did not lock the pointer; mouse look was not tried")


def check_escape(browser, url):
    start_game(browser, url)
    # Escape: a browser takes the first one to let the held pointer go (headless Chromium keeps
    # it), so the pointer is let go here first; the Escape then reaches the game, which ends.
    browser.js("document.exitPointerLock();")
    wait_for("the pointer let go", lambda: browser.js("return !document.pointerLockElement;"))
    browser.keys("\ue00c")
    wait_for("the play-again page", lambda: browser.shown("ended"))
    print("escape: Escape ends on the play-again page")


def check_walk(browser, url):
    start_game(browser, url)
    browser.keys("\ue007")  # Enter: into the game
    wait_for("the game mode", lambda: browser.state()["mode"] == 1)
    before = browser.state()
    browser.keys(("down", "w"))
    moved = wait_for("the hero to walk", lambda: (lambda s: s if abs(s["x"] - before["x"]) +
                                                  abs(s["z"] - before["z"]) > 0.5 else None)(
                                                      browser.state()))
    browser.keys(("up", "w"))
    # On the floor all the way: a hero sinking through it also moves.
    if abs(moved["y"] - before["y"]) > 0.1:
        raise Failed("the hero's height went from %.2f to %.2f" % (before["y"], moved["y"]))
    print("walk: the hero walked from (%.2f, %.2f, %.2f) to (%.2f, %.2f, %.2f)"
          % (before["x"], before["y"], before["z"], moved["x"], moved["y"], moved["z"]))


def check_page(browser, url):
    start_game(browser, url)
    bar = browser.js("return document.querySelector('#bar > div').style.width;")
    if bar != "100%":
        raise Failed("the loading bar ended at " + repr(bar))
    controls = browser.js("return document.getElementById('controls').innerText;")
    if "Esc" not in controls or "click" not in controls:
        raise Failed("the controls line says " + repr(controls))
    print("page: the loading bar filled, the controls line is there")


def check_no_webgl(browser, url):
    browser.open(url)
    wait_for("the page's words", lambda: browser.shown("failed"))
    why = browser.js("return document.getElementById('why').textContent;")
    if "WebGL" not in why:
        raise Failed("the page without WebGL says " + repr(why))
    print("nowebgl: " + why)


CHECKS = {"sound": check_sound, "settings": check_settings, "input": check_input,
          "walk": check_walk, "escape": check_escape, "page": check_page, "nowebgl": check_no_webgl}
# Browser switches a check needs.
CHECK_ARGS = {"nowebgl": ["--disable-webgl", "--disable-3d-apis"]}


def main():
    if len(sys.argv) < 3 or any(c not in CHECKS for c in sys.argv[2:]):
        print(__doc__)
        return 2
    web = sys.argv[1]
    if not (os.path.isfile(os.path.join(web, "durnhold.html")) and
            os.path.isfile(os.path.join(web, "durnhold.wasm"))):
        print("no web build in " + web)
        return 77
    if not shutil.which("chromium") or not shutil.which("chromedriver"):
        print("no chromium or no chromedriver")
        return 77

    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Quiet, directory=web))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/durnhold.html" % server.server_address[1]
    work = tempfile.mkdtemp(prefix="page_check_")
    port = free_port()
    driver = subprocess.Popen(["chromedriver", "--port=%d" % port],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    failures = 0
    try:
        def ready():
            try:
                with urllib.request.urlopen("http://127.0.0.1:%d/status" % port) as answer:
                    return json.load(answer)["value"]["ready"]
            except (OSError, ValueError):
                return driver.poll() is not None  # ended: stop waiting, the session fails
        wait_for("chromedriver", ready, limit=120)
        for name in sys.argv[2:]:
            # Each check in a browser of its own with a fresh profile.
            browser = Browser(port, os.path.join(work, name), CHECK_ARGS.get(name, ()))
            try:
                CHECKS[name](browser, url)
                print("%s: passed" % name)
            except Failed as error:
                failures += 1
                print("%s: FAILED: %s" % (name, error))
                try:
                    print(browser.js("return document.title + ' | ' + "
                                     "(document.getElementById('why') || {}).textContent;"))
                except Failed:
                    pass
            finally:
                browser.close()
    finally:
        driver.terminate()
        driver.wait()
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
