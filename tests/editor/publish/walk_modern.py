#!/usr/bin/env python3
"""Opens a responsive web show in headless Chromium at several window sizes and walks it.

Usage: walk_modern.py CHROMIUM INDEX_PAGE EXPECTED_PAGES [SCREENSHOT_FOLDER]

For each window size (375x667, 1920x1080, 3840x2160) a fresh browser opens the index page and
checks it; End and Home lead to the last and first picture pages; the right arrow key steps
through every picture page to the last and the left arrow key back to the first. On every page:
each link and picture names a file that exists and every picture decoded, the page does not
scroll sideways, the document is in standards mode with a language, every picture has an alt
text, every link a name, no id is used twice, and the picture page loaded the srcset candidate
that fits the window (the smallest not narrower than its slot, else the largest). With a
screenshot folder, the index and the first picture page are saved as PNG at every size.

Chromium is driven as walk_webshow.py drives it: over its DevTools pipe, no network port.
Exit status: 0 when the walk succeeded, 1 with a reason on failure, 77 without Chromium.
"""

import base64
import json
import os
import re
import shutil
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from walk_webshow import Browser, Failure, file_of  # noqa: E402

VIEWPORTS = [(375, 667, True), (1920, 1080, False), (3840, 2160, False)]

FACTS = """(async () => {
    for (const img of document.images) img.loading = 'eager';
    await Promise.all(Array.from(document.images).map(img => img.decode().catch(() => null)));
    const ids = Array.from(document.querySelectorAll('[id]')).map(e => e.id);
    const picture = document.querySelector('img.picture');
    return {
      url: location.href,
      standards: document.compatMode === 'CSS1Compat',
      doctype: document.doctype ? document.doctype.name : null,
      lang: document.documentElement.lang,
      title: document.title,
      sideways: document.documentElement.scrollWidth - window.innerWidth,
      innerWidth: window.innerWidth,
      duplicateIds: ids.length - new Set(ids).size,
      scripts: document.scripts.length,
      links: Array.from(document.links).map(a => ({
        href: a.href,
        name: (a.getAttribute('aria-label') || a.textContent || '').trim() ||
              Array.from(a.querySelectorAll('img')).map(i => i.alt).join('')})),
      images: Array.from(document.images).map(img => ({
        src: img.currentSrc || img.src, alt: img.getAttribute('alt'), width: img.naturalWidth,
        right: img.getBoundingClientRect().right})),
      picture: picture ? {
        current: picture.currentSrc, srcset: picture.getAttribute('srcset'),
        sizes: picture.getAttribute('sizes'), alt: picture.alt,
        caption: (document.querySelector('figcaption') || {}).textContent || ''} : null,
    };
})()"""


def check_page(facts):
    problems = []
    if not facts["standards"] or facts["doctype"] != "html":
        problems.append("not an HTML5 page in standards mode")
    if not facts["lang"]:
        problems.append("no language")
    if facts["sideways"] > 0:
        problems.append("scrolls sideways by %d px" % facts["sideways"])
    if facts["scripts"] != 1:
        problems.append("%d scripts instead of the show's one" % facts["scripts"])
    if facts["duplicateIds"]:
        problems.append("an id is used twice")
    for link in facts["links"]:
        if not link["name"]:
            problems.append("link %s has no name" % link["href"])
        path = file_of(link["href"])
        if path is not None and not os.path.isfile(path):
            problems.append("link %s names no file" % link["href"])
    for image in facts["images"]:
        path = file_of(image["src"])
        if path is None or not os.path.isfile(path):
            problems.append("image %s names no file" % image["src"])
        elif image["width"] <= 0:
            problems.append("image %s did not decode" % image["src"])
        if image["alt"] is None:
            problems.append("image %s has no alt text" % image["src"])
        if image["right"] > facts["innerWidth"] + 0.5:
            problems.append("image %s reaches past the window" % image["src"])
    picture = facts["picture"]
    if picture:
        expected = expected_candidate(picture["srcset"], picture["sizes"], facts["innerWidth"])
        if file_of(picture["current"]) != file_of(urllib.parse.urljoin(facts["url"], expected)):
            problems.append("loaded %s, expected %s" % (picture["current"], expected))
        if picture["caption"] and picture["caption"].replace("\n", " ") != picture["alt"]:
            problems.append("alt %r differs from the caption %r" % (picture["alt"],
                                                                    picture["caption"]))
    if problems:
        raise Failure("%s: %s" % (facts["url"], "; ".join(problems)))


def expected_candidate(srcset, sizes, window_width):
    """The candidate for a device pixel ratio of 1: the smallest whose width covers the slot."""
    match = re.fullmatch(r"\(max-width: (\d+)px\) 100vw, (\d+)px", sizes)
    if not match:
        raise Failure("unexpected sizes %r" % sizes)
    slot = min(window_width, int(match.group(2)))
    candidates = []
    for candidate in srcset.split(", "):
        url, width = candidate.rsplit(" ", 1)
        candidates.append((int(width[:-1]), url))
    candidates.sort()
    for width, url in candidates:
        if width >= slot:
            return url
    return candidates[-1][1]


def press(browser, key, code, key_code):
    browser.events.clear()
    for kind in ("keyDown", "keyUp"):
        browser.call("Input.dispatchKeyEvent", {"type": kind, "key": key, "code": code,
                                                "windowsVirtualKeyCode": key_code})
    browser.wait_for_event("Page.loadEventFired")


def walk(chromium, index_url, expected_pages, width, height, mobile, shots):
    browser = Browser(chromium)
    try:
        browser.attach()
        browser.call("Emulation.setDeviceMetricsOverride",
                     {"width": width, "height": height, "deviceScaleFactor": 1,
                      "mobile": mobile})
        browser.open(index_url)
        index = browser.evaluate(FACTS)
        check_page(index)
        if shots:
            shoot(browser, shots, "index-%dx%d.png" % (width, height))

        press(browser, "End", "End", 35)
        last_url = browser.page_url()
        press(browser, "Home", "Home", 36)
        first_url = browser.page_url()
        if shots:
            shoot(browser, shots, "picture-%dx%d.png" % (width, height))
        forward = [first_url]
        while True:
            facts = browser.evaluate(FACTS)
            check_page(facts)
            if facts["url"] == last_url:
                break
            if len(forward) > expected_pages:
                raise Failure("the right arrow never reaches the last page")
            press(browser, "ArrowRight", "ArrowRight", 39)
            forward.append(browser.page_url())
        if len(forward) != expected_pages or len(set(forward)) != expected_pages:
            raise Failure("stepped through %s, expected %d pages" % (forward, expected_pages))
        backward = [last_url]
        while browser.page_url() != first_url:
            press(browser, "ArrowLeft", "ArrowLeft", 37)
            backward.append(browser.page_url())
            if len(backward) > expected_pages:
                raise Failure("the left arrow never reaches the first page")
        if list(reversed(backward)) != forward:
            raise Failure("left arrow walks %s, right arrow %s" % (backward, forward))
        press(browser, "Escape", "Escape", 27)
        if browser.page_url() != index["url"]:
            raise Failure("Escape leads to %s" % browser.page_url())
        return {"size": "%dx%d" % (width, height), "pages": len(forward)}
    finally:
        browser.close()


def shoot(browser, folder, name):
    shot = browser.call("Page.captureScreenshot", {"format": "png"})
    with open(os.path.join(folder, name), "wb") as out:
        out.write(base64.b64decode(shot["data"]))


def main():
    if len(sys.argv) not in (4, 5):
        print(__doc__, file=sys.stderr)
        return 2
    chromium, index_page, expected = sys.argv[1], sys.argv[2], int(sys.argv[3])
    shots = sys.argv[4] if len(sys.argv) == 5 else None
    if not shutil.which(chromium):
        print("chromium not found: " + chromium, file=sys.stderr)
        return 77
    index_url = "file://" + urllib.parse.quote(os.path.abspath(index_page))
    try:
        report = [walk(chromium, index_url, expected, w, h, m, shots) for w, h, m in VIEWPORTS]
        print(json.dumps(report))
        return 0
    except Failure as failure:
        print("walk failed: %s" % failure, file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
