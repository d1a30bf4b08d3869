#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Serves the browser build on the loopback as it is meant to be served.

    serve_page.py [--port PORT] WEB_DIR

Each file goes out as the build compressed it (FILE.br or FILE.gz beside FILE, whichever the
browser accepts, brotli first), with its type, an ETag and "Cache-Control: no-cache": the names
carry no version, so the browser asks each time whether a file changed and gets a short "304 Not
Modified" when it did not (the service worker keeps the page for offline starts). The first line
printed is the address; then one line for each request:

    GET /piramelo.wasm 200 gzip 187245

the method, the path, the status, the encoding sent ("-" for none) and the bytes sent, headers
included. Port 0 takes a free port.
"""
import argparse
import email.utils
import http.server
import os
import posixpath
import sys
import threading
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
    '.png': 'image/png',
    '.txt': 'text/plain; charset=utf-8',
    '.script': 'text/plain; charset=utf-8',
    '.gz': 'application/gzip',
    '.br': 'application/octet-stream',
}
# The requests are answered side by side; their lines are printed one at a time.
PRINTING = threading.Lock()
# The encodings the build stores, in the order they are preferred.
STORED_ENCODINGS = (('br', '.br'), ('gzip', '.gz'))


class CountingWriter:
    """The connection's output, counting the bytes that go out."""

    def __init__(self, out):
        self.out = out
        self.count = 0

    def write(self, data):
        self.count += len(data)
        return self.out.write(data)

    def flush(self):
        self.out.flush()

    def __getattr__(self, name):
        return getattr(self.out, name)


def accepted_encodings(header):
    """The codings an Accept-Encoding header allows (a q of 0 refuses one)."""
    accepted = set()
    for part in (header or '').split(','):
        fields = [f.strip() for f in part.split(';')]
        name = fields[0].lower()
        refused = any(f.replace(' ', '') in ('q=0', 'q=0.0', 'q=0.00', 'q=0.000') for f in fields[1:])
        if name and not refused:
            accepted.add(name)
    return accepted


class PageHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    server_version = 'piramelo-serve'
    root = '.'

    def setup(self):
        super().setup()
        self.wfile = CountingWriter(self.wfile)

    def do_GET(self):
        self.answer(with_body=True)

    def do_HEAD(self):
        self.answer(with_body=False)

    def log_message(self, format, *args):  # the requests are printed by answer()
        pass

    def file_for(self, url_path):
        """The file that a path names inside the root, or None."""
        parts = [p for p in urllib.parse.unquote(url_path).split('/') if p]
        if any(p in ('.', '..') or '\0' in p or '\\' in p for p in parts):
            return None
        path = os.path.join(self.root, *parts)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        real = os.path.realpath(path)
        if os.path.commonpath([real, os.path.realpath(self.root)]) != os.path.realpath(self.root):
            return None
        return path if os.path.isfile(real) else None

    def answer(self, with_body):
        start = self.wfile.count
        url_path = urllib.parse.urlsplit(self.path).path
        path = self.file_for(url_path)
        if path is None:
            self.send_error(404)
            self.print_request(url_path, 404, None, start)
            return
        encoding, sent = None, path
        accepted = accepted_encodings(self.headers.get('Accept-Encoding'))
        for name, suffix in STORED_ENCODINGS:
            if name in accepted and os.path.isfile(path + suffix):
                encoding, sent = name, path + suffix
                break
        stat = os.stat(sent)
        etag = '"%x-%x-%s"' % (stat.st_mtime_ns, stat.st_size, encoding or 'identity')
        status = 304 if etag in self.matching_etags() else 200
        self.send_response(status)
        self.send_header('ETag', etag)
        self.send_header('Last-Modified', email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('Vary', 'Accept-Encoding')
        if status == 200:
            self.send_header('Content-Type',
                             TYPES.get(os.path.splitext(path)[1], 'application/octet-stream'))
            self.send_header('X-Content-Type-Options', 'nosniff')
            if encoding:
                self.send_header('Content-Encoding', encoding)
            self.send_header('Content-Length', str(stat.st_size))
        self.end_headers()
        if status == 200 and with_body:
            with open(sent, 'rb') as f:
                self.wfile.write(f.read())
        self.wfile.flush()
        self.print_request(url_path, status, encoding, start)

    def matching_etags(self):
        header = self.headers.get('If-None-Match') or ''
        return {tag.strip() for tag in header.split(',')}

    def print_request(self, url_path, status, encoding, start):
        line = f'{self.command} {url_path} {status} {encoding or "-"} {self.wfile.count - start}\n'
        with PRINTING:
            sys.stdout.write(line)
            sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser(description='Serves the browser build on the loopback.')
    parser.add_argument('--port', type=int, default=8000)
    parser.add_argument('web_dir')
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.web_dir, 'index.html')):
        sys.exit(f'serve_page.py: no index.html in {args.web_dir}: build the page with make web')
    PageHandler.root = os.path.abspath(args.web_dir)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', args.port), PageHandler)
    server.daemon_threads = True
    print(f'serving {args.web_dir} at http://127.0.0.1:{server.server_address[1]}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
