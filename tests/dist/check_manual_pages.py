#!/usr/bin/env python3
"""The --help text of each command-line program and its manual page say the same.

Usage: check_manual_pages.py BIN_FOLDER MAN_FOLDER

For every program that has a manual page and is built: each command (the first word of an
indented line of --help) and each option (--name) that --help lists is in the manual page, and
each command the manual page lists under COMMANDS is in --help.
"""
import os
import re
import subprocess
import sys


def man_text(path):
    with open(path, encoding="utf-8") as page:
        text = page.read()
    return text.replace("\\-", "-")


def man_commands(text):
    section = re.search(r"^\.SH COMMANDS\n(.*?)^\.SH ", text, re.S | re.M)
    if not section:
        return set()
    return set(re.findall(r"^\.TP\n\.BI? (?:\"\s*)?([a-z][a-z-]*)", section.group(1), re.M))


def main():
    bin_folder, man_folder = sys.argv[1], sys.argv[2]
    problems, checked = [], 0
    for file in sorted(os.listdir(man_folder)):
        program = file[:-2]
        executable = os.path.join(bin_folder, program)
        if not file.endswith(".1") or not os.access(executable, os.X_OK):
            continue
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        run = subprocess.run([executable, "--help"], capture_output=True, text=True, env=env, timeout=60)
        if run.returncode != 0:
            problems.append("%s --help exits with %d" % (program, run.returncode))
            continue
        help_text = run.stdout + run.stderr
        text = man_text(os.path.join(man_folder, file))
        commands = {line.split()[0] for line in help_text.splitlines()
                    if line.startswith("  ") and re.match(r"\s+[a-z][a-z-]*\b", line)}
        for command in sorted(commands):
            if not re.search(r"(^|[\s\"])%s\b" % re.escape(command), text):
                problems.append("%s: --help lists '%s', the manual page does not" % (program, command))
        for option in sorted(set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", help_text))):
            if option not in text:
                problems.append("%s: --help lists %s, the manual page does not" % (program, option))
        for command in sorted(man_commands(text)):
            if not re.search(r"\b%s\b" % re.escape(command), help_text):
                problems.append("%s: the manual page lists '%s', --help does not" % (program, command))
        checked += 1
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1
    print("%d programs: --help and manual page agree" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main())
