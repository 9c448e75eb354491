#!/usr/bin/env python3
"""serve.py - serves the built site folder as a web server should serve it: a file's
precompressed copy (FILE.br, FILE.gz, made by the build) where the browser accepts its
encoding, each file with its MIME type (the WebAssembly as application/wasm, which the
browser's streaming compile asks for), index.html, the service worker and every file that
keeps its name across builds with no-cache (the browser asks again each time, and gets a
304 when nothing changed), and a file named by its contents (NAME.HASH.EXT, a hash of at
least 16 hex digits) as immutable for a year.

Usage: serve.py FOLDER [PORT] [ADDRESS]    (default 8000 on 127.0.0.1)
"""
import email.utils
import http.server
import os
import re
import sys
import urllib.parse

CONTENT_TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".webmanifest": "application/manifest+json",
}
NAMED_BY_CONTENTS = re.compile(r"\.[0-9a-f]{16,}\.[a-z]+$")
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The encodings that an Accept-Encoding header accepts (q above 0)."""
    names = set()
    for part in header.split(","):
        name, _, params = part.strip().partition(";")
        quality = re.search(r"q=([0-9.]+)", params)
        if name and (not quality or float(quality.group(1)) > 0):
            names.add(name.strip().lower())
    return names


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."

    def do_GET(self):
        self.answer(with_body=True)

    def do_HEAD(self):
        self.answer(with_body=False)

    def answer(self, with_body):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if "\0" in path:
            self.send_error(404)
            return
        if path.endswith("/"):
            path += "index.html"
        file = os.path.realpath(os.path.join(self.root, path.lstrip("/")))
        if not file.startswith(self.root + os.sep) or not os.path.isfile(file):
            self.send_error(404)
            return
        kind = CONTENT_TYPES.get(os.path.splitext(file)[1], "application/octet-stream")
        sent, encoding = file, None
        wanted = accepted(self.headers.get("Accept-Encoding", ""))
        for name, suffix in ENCODINGS:
            if name in wanted and os.path.isfile(file + suffix):
                sent, encoding = file + suffix, name
                break
        stat = os.stat(sent)
        modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
        tag = '"%x-%x%s"' % (stat.st_size, int(stat.st_mtime_ns), "-" + encoding if encoding else "")
        if self.headers.get("If-None-Match") == tag:
            self.send_response(304)
            self.send_caching(file, tag, modified)
            self.end_headers()
            return
        self.log_request(200, stat.st_size)  # the bytes sent, in the log line
        self.send_response_only(200)
        self.send_header("Date", self.date_time_string())
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(stat.st_size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_caching(file, tag, modified)
        self.end_headers()
        if with_body:
            with open(sent, "rb") as body:
                self.wfile.write(body.read())

    def send_caching(self, file, tag, modified):
        if NAMED_BY_CONTENTS.search(os.path.basename(file)):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", modified)
        self.send_header("Vary", "Accept-Encoding")


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: serve.py FOLDER [PORT] [ADDRESS]")
    Handler.root = os.path.realpath(sys.argv[1])
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8000
    address = sys.argv[3] if len(sys.argv) > 3 else "127.0.0.1"
    Handler.protocol_version = "HTTP/1.1"
    server = http.server.ThreadingHTTPServer((address, port), Handler)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
