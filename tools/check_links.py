#!/usr/bin/env python3
"""Checks that the documentation's links hold: every relative link and picture in the *.md files at
the top of the tree and in docs/ names a file that exists, and a link with an anchor (#part) names
a heading of its target (in the heading ids the usual Markdown renderers give, GitHub's among them).
Addresses with a scheme (http:, https:, mailto:) are not followed; text in code spans and fenced
blocks is not a link.

Usage: check_links.py [ROOT]      prints each broken link as FILE:LINE: message; exit code 1 if any
       check_links.py --self-test checks the checker against a small tree of good and broken links
"""
import os
import re
import sys
import tempfile

FENCE = re.compile(r"^\s*(```|~~~)")
HEADING = re.compile(r"^ {0,3}(#{1,6})\s+(.*?)\s*#*\s*$")
CODE_SPAN = re.compile(r"(`+)(.+?)\1")
# [text](target "title") and ![alt](target); the text may hold one level of brackets.
INLINE = re.compile(r"!?\[(?:[^\[\]]|\[[^\[\]]*\])*\]\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE = re.compile(r"^ {0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s+.*)?$")
HTML_ATTR = re.compile(r"<(?:img|a)\b[^>]*?\b(?:src|href)\s*=\s*\"([^\"]*)\"", re.IGNORECASE)
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")


def markdown_files(root):
    files = [os.path.join(root, n) for n in sorted(os.listdir(root)) if n.endswith(".md")]
    docs = os.path.join(root, "docs")
    if os.path.isdir(docs):
        for folder, _, names in sorted(os.walk(docs)):
            files += [os.path.join(folder, n) for n in sorted(names) if n.endswith(".md")]
    return files


def prose_lines(text):
    """(line number, line with code spans blanked) for every line outside fenced blocks."""
    fenced = False
    for number, line in enumerate(text.splitlines(), 1):
        if FENCE.match(line):
            fenced = not fenced
            continue
        if fenced:
            continue
        yield number, CODE_SPAN.sub(lambda m: " " * len(m.group(0)), line)


def slug(heading):
    """The id a renderer gives a heading: inline marks and link targets dropped, lower case,
    punctuation dropped (letters of any script, digits, '-' and '_' kept), spaces to '-'."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)
    text = text.replace("`", "").lower()
    text = "".join(c for c in text if c.isalnum() or c in "-_ ")
    return text.replace(" ", "-")


def anchors(path, cache):
    if path not in cache:
        seen, ids = {}, set()
        with open(path, encoding="utf-8") as f:
            fenced = False
            for line in f.read().splitlines():
                if FENCE.match(line):
                    fenced = not fenced
                    continue
                m = None if fenced else HEADING.match(line)
                if not m:
                    continue
                base = slug(m.group(2))
                n = seen.get(base, 0)
                seen[base] = n + 1
                ids.add(base if n == 0 else "%s-%d" % (base, n))
        cache[path] = ids
    return cache[path]


def targets(line):
    for pattern in (INLINE, HTML_ATTR):
        for m in pattern.finditer(line):
            yield m.group(1)
    m = REFERENCE.match(line)
    if m:
        yield m.group(1)


def check(root):
    problems, cache = [], {}
    for md in markdown_files(root):
        with open(md, encoding="utf-8") as f:
            text = f.read()
        shown = os.path.relpath(md, root)
        for number, line in prose_lines(text):
            for target in targets(line):
                if not target or SCHEME.match(target) or target.startswith("//"):
                    continue
                path, _, anchor = target.partition("#")
                full = os.path.normpath(os.path.join(os.path.dirname(md), path)) if path else md
                where = "%s:%d" % (shown, number)
                if not os.path.exists(full):
                    problems.append("%s: %s does not exist" % (where, target))
                elif anchor and full.endswith(".md") and anchor not in anchors(full, cache):
                    problems.append("%s: %s names no heading of %s"
                                    % (where, target, os.path.relpath(full, root)))
    return problems


def self_test():
    """A tree with one of each kind of good and broken link; the checker must report exactly the
    broken ones."""
    files = {
        "README.md": "\n".join([
            "# Orvane launcher",
            "![start](docs/start.png) [testing](docs/testing.md#one-test) [up](#orvane-launcher)",
            "[gone](docs/gone.md) ![no picture](docs/none.png) [bad anchor](docs/testing.md#nope)",
            "<img src=\"docs/start.png\"> <img src=\"docs/missing.png\">",
            "`[in code](docs/absent.md)` and [web](https://example.com/x) [mail](mailto:a@b.c)",
            "```",
            "[in a fence](docs/absent.md)",
            "```",
            "[ref]: docs/also-gone.md",
            "## 玩家 keys: F5 & `F10`",
            "[own heading](#玩家-keys-f5--f10) [second twin](docs/testing.md#twin-1)",
        ]),
        "docs/testing.md": "# One test\n## Twin\n## Twin\n[back](../README.md#orvane-launcher)\n",
        "docs/start.png": "",
    }
    expected = [
        "README.md:3: docs/gone.md does not exist",
        "README.md:3: docs/none.png does not exist",
        "README.md:3: docs/testing.md#nope names no heading of docs/testing.md",
        "README.md:4: docs/missing.png does not exist",
        "README.md:9: docs/also-gone.md does not exist",
    ]
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        got = check(root)
    if sorted(got) != sorted(expected):
        print("self-test failed\n expected:\n  %s\n got:\n  %s"
              % ("\n  ".join(expected), "\n  ".join(got)))
        return 1
    print("self-test passed (%d broken links found, none else)" % len(expected))
    return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    root = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    problems = check(root)
    for p in problems:
        print(p)
    count = len(markdown_files(root))
    print("%d Markdown files, %d broken links" % (count, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
