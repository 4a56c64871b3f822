#!/usr/bin/env python3
"""Opens a generated web show in headless Chromium and walks its links.

Usage: walk_webshow.py CHROMIUM INDEX_PAGE EXPECTED_PAGES

From the index page the walker follows the "next" button to the first image page, then each
page's "next" button to the last page, then back along the "previous" buttons, and finally the
"home" button. On every page it checks that each link and each image source names a file that
exists, and that every picture really decoded in the browser. The first and last pages must
link to themselves with "previous" and "next". Chromium is driven over its DevTools pipe
(file descriptors 3 and 4), so no network port is opened.

Exit status: 0 when the walk succeeded, 1 with a reason on failure, 77 when Chromium is not
there to run.
"""

import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

TIMEOUT = 60.0


class Failure(Exception):
    pass


class Browser:
    def __init__(self, chromium):
        self.profile = tempfile.mkdtemp(prefix="webshow-walk-")
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()

        # Chromium reads its commands from descriptor 3 and answers on 4.
        def wire_pipes():
            os.dup2(to_browser_read, 3)
            os.dup2(from_browser_write, 4)
            os.set_inheritable(3, True)
            os.set_inheritable(4, True)

        self.process = subprocess.Popen(
            [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--disable-dev-shm-usage", "--user-data-dir=" + self.profile,
             "--remote-debugging-pipe", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
            preexec_fn=wire_pipes, pass_fds=(3, 4))
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.session = None

    def close(self):
        try:
            self.call("Browser.close", session=False)
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.to_browser)
        os.close(self.from_browser)
        shutil.rmtree(self.profile, ignore_errors=True)

    def _read_message(self, deadline):
        while b"\0" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise Failure("Chromium did not answer in time")
            ready, _, _ = select.select([self.from_browser], [], [], left)
            if not ready:
                continue
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise Failure("Chromium ended: " + self.process.stderr.read().decode(errors="replace")[-2000:])
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=True):
        self.next_id += 1
        request = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            request["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(request).encode() + b"\0")
        deadline = time.monotonic() + TIMEOUT
        while True:
            message = self._read_message(deadline)
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise Failure(method + ": " + json.dumps(message["error"]))
                return message.get("result", {})
            self.events.append(message)

    def wait_for_event(self, method):
        deadline = time.monotonic() + TIMEOUT
        while True:
            for index, event in enumerate(self.events):
                if event.get("method") == method:
                    del self.events[: index + 1]
                    return event
            self.events.clear()
            self.events.append(self._read_message(deadline))

    def attach(self):
        targets = self.call("Target.getTargets", session=False)["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget",
                                 {"targetId": page["targetId"], "flatten": True},
                                 session=False)["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True})
        if "exceptionDetails" in result:
            raise Failure("script failed: " + json.dumps(result["exceptionDetails"]))
        return result["result"].get("value")

    def open(self, url):
        self.events.clear()
        self.call("Page.navigate", {"url": url})
        self.wait_for_event("Page.loadEventFired")

    def click_button(self, button):
        """Clicks the link around the button picture and waits for the next page."""
        self.events.clear()
        clicked = self.evaluate(
            "(() => { const img = document.querySelector('a > img[src$=\"image/%s.gif\"]');"
            " if (!img) return false; img.parentElement.click(); return true; })()" % button)
        if not clicked:
            raise Failure("no %s button on %s" % (button, self.page_url()))
        self.wait_for_event("Page.loadEventFired")

    def page_url(self):
        return self.evaluate("location.href")

    def facts(self):
        return self.evaluate("""(async () => {
            await Promise.all(Array.from(document.images).map(img => img.decode().catch(() => null)));
            return {
              url: location.href,
              title: document.title,
              links: Array.from(document.links).map(a => ({
                href: a.href,
                button: (a.querySelector('img') || {}).getAttribute
                        ? a.querySelector('img').getAttribute('src') : null})),
              images: Array.from(document.images).map(img => ({
                src: img.src, attribute: img.getAttribute('src'), width: img.naturalWidth})),
            };
        })()""")


def file_of(url):
    parsed = urllib.parse.urlparse(url)
    if parsed.scheme != "file":
        return None
    return urllib.parse.unquote(parsed.path)


def check_page(facts, allow_empty_title_image=False):
    problems = []
    for link in facts["links"]:
        path = file_of(link["href"])
        if path is None:
            continue  # an absolute web address, e.g. a back link to the internet
        if not os.path.isfile(path):
            problems.append("link %s on %s names no file" % (link["href"], facts["url"]))
    for image in facts["images"]:
        if image["attribute"] == "" and allow_empty_title_image:
            continue
        path = file_of(image["src"])
        if path is None or not os.path.isfile(path):
            problems.append("image %s on %s names no file" % (image["src"], facts["url"]))
        elif image["width"] <= 0:
            problems.append("image %s on %s did not decode" % (image["src"], facts["url"]))
    if problems:
        raise Failure("\n".join(problems))


def button_link(facts, button):
    for link in facts["links"]:
        if link["button"] == "image/%s.gif" % button:
            return link["href"]
    raise Failure("no %s button on %s" % (button, facts["url"]))


def walk(browser, index_url, expected_pages):
    report = {"pages": []}
    browser.open(index_url)
    index = browser.facts()
    check_page(index, allow_empty_title_image=True)
    report["index"] = index["title"]

    browser.click_button("but_next")  # the index page's link to the first image page
    first = browser.facts()
    first_url = first["url"]
    if button_link(first, "but_prev") != first_url or button_link(first, "but_first") != first_url:
        raise Failure("the first page's previous and first buttons must link to itself")

    forward = []
    while True:
        facts = browser.facts()
        check_page(facts)
        forward.append(facts["url"])
        report["pages"].append(facts["title"])
        if len(forward) > expected_pages + 1:
            raise Failure("the next buttons do not end")
        if button_link(facts, "but_next") == facts["url"]:
            break
        browser.click_button("but_next")
    last = browser.facts()
    if button_link(last, "but_last") != last["url"]:
        raise Failure("the last page's last button must link to itself")
    if len(forward) != expected_pages:
        raise Failure("walked %d pages forward, expected %d" % (len(forward), expected_pages))

    backward = [last["url"]]
    while browser.page_url() != first_url:
        browser.click_button("but_prev")
        backward.append(browser.page_url())
        if len(backward) > expected_pages:
            raise Failure("the previous buttons never reach the first page")
    if list(reversed(backward)) != forward:
        raise Failure("previous buttons walk %s, next buttons %s" % (backward, forward))

    browser.click_button("but_home")
    home = browser.facts()
    report["home"] = home["url"]
    if file_of(home["url"]) is None or not os.path.isfile(file_of(home["url"])):
        raise Failure("the home button leads to %s" % home["url"])
    return report


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    chromium, index_page, expected = sys.argv[1], sys.argv[2], int(sys.argv[3])
    if not shutil.which(chromium):
        print("chromium not found: " + chromium, file=sys.stderr)
        return 77
    browser = Browser(chromium)
    try:
        browser.attach()
        report = walk(browser, "file://" + urllib.parse.quote(os.path.abspath(index_page)), expected)
        print(json.dumps(report, ensure_ascii=False))
        return 0
    except Failure as failure:
        print("walk failed: %s" % failure, file=sys.stderr)
        return 1
    finally:
        browser.close()


if __name__ == "__main__":
    sys.exit(main())
