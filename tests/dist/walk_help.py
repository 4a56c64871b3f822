#!/usr/bin/env python3
"""Checks the help pages: every page the programs open exists, and every page reads well in a browser.

Usage: walk_help.py CHROMIUM HELP_FOLDER SOURCE_FOLDER...

1. Page names: every "<name>.htm" literal in the C++ sources and string tables below the source
   folders (the pages that Help buttons, F1, the help menu and the help assistant open) must be
   a file of the help folder. The web show's own page names are not help pages.
2. The walk: from index.htm, headless Chromium opens every page reachable through links; on each
   page every link to a file must name an existing file (and an existing anchor, when it has
   one), every picture must decode, and every page of the folder must be reachable.

Exit status: 0 when all is well, 1 with the reasons, 77 when Chromium is not there.
"""

import os
import re
import shutil
import sys
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "editor", "publish"))
from walk_webshow import Browser, Failure, file_of  # noqa: E402  (one DevTools driver for both walks)

# Page names that the web show generator writes; they are not help pages.
NOT_HELP_PAGES = {"web_template.htm", "web_tempindex.htm", "show-index.htm"}
PAGE_LITERAL = re.compile(r'([A-Za-z0-9_][A-Za-z0-9_.-]*\.htm)"')


def pages_named_in_sources(folders):
    names = {}
    for folder in folders:
        for root, _, files in os.walk(folder):
            for file in files:
                if not file.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(root, file)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        for name in PAGE_LITERAL.findall(line):
                            if name not in NOT_HELP_PAGES:
                                names.setdefault(name, "%s:%d" % (path, number))
    return names


def page_facts(browser):
    return browser.evaluate("""(async () => {
        await Promise.all(Array.from(document.images).map(img => img.decode().catch(() => null)));
        return {
          url: location.href,
          title: document.title,
          ids: Array.from(document.querySelectorAll('[id]')).map(e => e.id),
          links: Array.from(document.links).map(a => a.href),
          images: Array.from(document.images).map(img => ({src: img.src, width: img.naturalWidth})),
          styles: Array.from(document.querySelectorAll('link[rel=stylesheet]')).map(l => l.href),
        };
    })()""")


def walk(browser, folder):
    problems = []
    start = os.path.join(folder, "index.htm")
    queue, seen, anchors_wanted, ids = [start], set(), [], {}
    while queue:
        path = queue.pop()
        if path in seen:
            continue
        seen.add(path)
        browser.open("file://" + urllib.parse.quote(path))
        facts = page_facts(browser)
        ids[path] = set(facts["ids"])
        if not facts["title"]:
            problems.append("%s has no title" % path)
        for style in facts["styles"]:
            target = file_of(style)
            if target is not None and not os.path.isfile(target):
                problems.append("style sheet %s on %s names no file" % (style, path))
        for href in facts["links"]:
            target = file_of(href)
            if target is None:
                continue  # a web address: opened in the browser, not checked here
            if not os.path.isfile(target):
                problems.append("link %s on %s names no file" % (href, path))
                continue
            fragment = urllib.parse.urlparse(href).fragment
            if fragment:
                anchors_wanted.append((target, fragment, path))
            if target.endswith(".htm"):
                queue.append(os.path.normpath(target))
        for image in facts["images"]:
            target = file_of(image["src"])
            if target is None or not os.path.isfile(target):
                problems.append("picture %s on %s names no file" % (image["src"], path))
            elif image["width"] <= 0:
                problems.append("picture %s on %s did not decode" % (image["src"], path))
    for target, fragment, source in anchors_wanted:
        if fragment not in ids.get(target, set()):
            problems.append("link to %s#%s on %s names no anchor" % (target, fragment, source))
    for file in sorted(os.listdir(folder)):
        path = os.path.join(folder, file)
        if file.endswith(".htm") and path not in seen:
            problems.append("%s cannot be reached from the contents page" % file)
    return len(seen), problems


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    chromium, folder, sources = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3:]
    problems = []
    named = pages_named_in_sources(sources)
    for name, where in sorted(named.items()):
        if not os.path.isfile(os.path.join(folder, name)):
            problems.append("help page %s (opened at %s) is missing from %s" % (name, where, folder))
    if not shutil.which(chromium):
        print("chromium not found: " + chromium, file=sys.stderr)
        return 77
    browser = Browser(chromium)
    try:
        browser.attach()
        count, walk_problems = walk(browser, folder)
        problems += walk_problems
    except Failure as failure:
        problems.append("walk failed: %s" % failure)
        count = 0
    finally:
        browser.close()
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1
    print("%d help pages walked; %d page names in the sources, all present" % (count, len(named)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
