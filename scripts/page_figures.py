#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints the download figures of the browser build, as the README shows them.

    page_figures.py WEB_DIR

One row for each file the page is made of (the files its service worker keeps, and the service
worker itself): its size as it stands, gzipped and brotli-compressed as the build stored them
beside it (images are sent as they are); then the whole page each way, and the gzipped whole
beside its goal. Sizes in KB of 1000 bytes, as a browser's network panel counts them.
"""
import os
import re
import json
import sys

SERVICE_WORKER = 'sw.js'
# What the whole page may weigh gzipped, for a first visit over a slow line.
GZIP_GOAL = 170_000


def page_files(web_dir):
    with open(os.path.join(web_dir, SERVICE_WORKER), encoding='utf-8') as f:
        found = re.search(r'^const FILES = (\[.*\]);$', f.read(), re.MULTILINE)
    if not found:
        sys.exit(f'page_figures.py: no file list in {web_dir}/{SERVICE_WORKER}: build with make web')
    return json.loads(found.group(1)) + [SERVICE_WORKER]


def size_of(path):
    return os.path.getsize(path) if os.path.isfile(path) else None


def kb(size):
    return f'{size / 1000:.1f} KB'


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: page_figures.py WEB_DIR')
    web_dir = sys.argv[1]
    totals = [0, 0, 0]
    print('| file | as built | gzip | brotli |')
    print('|---|---|---|---|')
    for name in page_files(web_dir):
        plain = size_of(os.path.join(web_dir, name))
        sizes = [plain]
        for suffix in ('.gz', '.br'):
            stored = size_of(os.path.join(web_dir, name + suffix))
            sizes.append(stored if stored is not None else plain)
        for i, size in enumerate(sizes):
            totals[i] += size
        print(f'| {name} | ' + ' | '.join(kb(size) for size in sizes) + ' |')
    print('| the whole page | ' + ' | '.join(f'**{kb(size)}**' for size in totals) + ' |')
    print(f'page download, gzipped: {kb(totals[1])}    goal under {kb(GZIP_GOAL)}')


if __name__ == '__main__':
    main()
