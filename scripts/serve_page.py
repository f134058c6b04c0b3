#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1 (a free port unless QUORVANE_PORT names one)
and prints the address; only this computer can reach it, and folders are
never listed (a folder without an index.html is "not found"). Used by
scripts/web.sh --serve and by the page's tests."""
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".woff2": "font/woff2",
        ".svg": "image/svg+xml",
        ".js": "text/javascript",
    }

    def list_directory(self, path):  # noqa: ARG002 - the base class's signature
        # A folder without its index.html is not listed: only the page's own
        # files are served, never the names of what lies beside them.
        self.send_error(404, "File not found")
        return None

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        if os.environ.get("QUORVANE_SERVER_LOG"):
            super().log_message(format, *args)


def main() -> None:
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    port = int(os.environ.get("QUORVANE_PORT", "0"))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=folder))
    print(f"Quorvane is served at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C ends it)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
