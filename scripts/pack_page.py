#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Finishes the browser build: writes the page's service worker and the compressed files.

    pack_page.py --template web/sw.js [--brotli BROTLI] [--zopfli ZOPFLI] WEB_DIR FILE...

FILE... are the page's files, relative to WEB_DIR. The service worker (WEB_DIR/sw.js) is the
template with its VERSION (a hash of the files' names and bytes, so that every new build is a new
service worker) and FILES (the names, which it keeps for offline starts). Beside each file that
compresses (all but the images) go FILE.gz (through zopfli when given, some 5 % smaller than
gzip's best) and, with the brotli program, FILE.br, for a server that sends files as they are
stored (make serve does). Each file is written whole through a
temporary file and a rename.
"""
import argparse
import gzip
import hashlib
import json
import os
import subprocess
import sys
import tempfile

# Already compressed: sent as they are.
STORED_AS_THEY_ARE = ('.png',)
SERVICE_WORKER = 'sw.js'


def write_whole(path, data):
    folder = os.path.dirname(path) or '.'
    handle, temporary = tempfile.mkstemp(dir=folder, prefix='.' + os.path.basename(path) + '.')
    try:
        with os.fdopen(handle, 'wb') as out:
            out.write(data)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


def build_version(web_dir, files):
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b'\0')
        with open(os.path.join(web_dir, name), 'rb') as f:
            digest.update(f.read())
        digest.update(b'\0')
    return digest.hexdigest()[:16]


def write_service_worker(template, web_dir, files):
    with open(template, encoding='utf-8') as f:
        text = f.read()
    for placeholder in ('@VERSION@', '@FILES@'):
        if text.count(placeholder) != 1:
            sys.exit(f'pack_page.py: {template} must hold {placeholder} once')
    text = text.replace('@VERSION@', build_version(web_dir, files))
    text = text.replace('@FILES@', json.dumps(files))
    write_whole(os.path.join(web_dir, SERVICE_WORKER), text.encode('utf-8'))


def piped(command, data):
    result = subprocess.run(command, input=data, capture_output=True, check=False)
    if result.returncode != 0:
        sys.exit(f'pack_page.py: {command[0]} failed: ' + result.stderr.decode(errors='replace'))
    return result.stdout


def gzip_bytes(zopfli, path, data):
    if zopfli:
        return piped([zopfli, '--gzip', '-c', path], b'')
    # No time stamp, so that the same build gives the same bytes.
    return gzip.compress(data, compresslevel=9, mtime=0)


def compress(web_dir, name, brotli, zopfli):
    path = os.path.join(web_dir, name)
    if name.endswith(STORED_AS_THEY_ARE):
        return
    with open(path, 'rb') as f:
        data = f.read()
    write_whole(path + '.gz', gzip_bytes(zopfli, path, data))
    if brotli:
        write_whole(path + '.br', piped([brotli, '--best', '--stdout', '-'], data))
    elif os.path.exists(path + '.br'):
        os.unlink(path + '.br')  # an older build's, which would be sent in place of this one


def main():
    parser = argparse.ArgumentParser(description='Finishes the browser build.')
    parser.add_argument('--template', required=True, help="the service worker's template")
    parser.add_argument('--brotli', help='the brotli program (none: gzip only)')
    parser.add_argument('--zopfli', help="the zopfli program (none: Python's gzip)")
    parser.add_argument('web_dir')
    parser.add_argument('files', nargs='+')
    args = parser.parse_args()
    for name in args.files:
        if not os.path.isfile(os.path.join(args.web_dir, name)):
            sys.exit(f'pack_page.py: no {name} in {args.web_dir}')
    write_service_worker(args.template, args.web_dir, args.files)
    for name in args.files + [SERVICE_WORKER]:
        compress(args.web_dir, name, args.brotli, args.zopfli)


if __name__ == '__main__':
    main()
