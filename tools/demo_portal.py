#!/usr/bin/env python3
"""Demo portal: a small loopback web server that stands in for the game publisher's hosts.

It answers every fixed address the launcher opens (start page, login page, portal home, the links
of the start window, the statistics page, a game page, /favicon.ico and the version endpoint), so
the launcher runs and is tested without the publisher's servers. It binds 127.0.0.1 only.

Usage:  python3 tools/demo_portal.py [--port 18080] [--version-reply TEXT] [--quiet]
                                    [--url-file PATH] [--idle-exit SECONDS]
                                    [--offer-update FILE --update-key KEY.pem
                                     [--update-version 1.2]]
  --port 0 takes a free port; --url-file writes the base address ("http://127.0.0.1:PORT") to
  PATH once the server listens; --idle-exit ends the server after that many seconds without a
  request (tests use both, so a portal they start never outlives them for long).
  --offer-update serves FILE as a signed update (see /_control/offer-update below) from the start.

Pages speak to the launcher through "app://" navigations:
  app://loadgame:<percent-encoded UTF-8 caption>|<game address>   (the login form's submit)
  app://minimize, app://exitgame                                   (links on the start page)
Areas of the start and login pages painted exactly #FEFEFE show the launcher's picture through.

Test helpers (plain GET, loopback only):
  /_control/version-reply?text=...    sets the version endpoint's reply (returns the new reply)
  /_control/requests                  the request paths seen so far, one a line
  /_control/reset                     forgets the request log and restores the reply (and
                                      the update offered from the start, if any)
  /_control/offer-update?file=PATH&key=KEY.pem[&version=1.2][&change=1][&cut=N][&pad=N]
                       [&length=0][&sig=TEXT][&rate=BYTES_PER_SECOND]
                                      serves the file PATH (of this machine) at
                                      /client/update/<its name> and makes the version reply
                                      "|version=V|url=<that address>|sig=<signature>|", signed with
                                      KEY.pem (tools/sign_update.py). For the tests of what the
                                      launcher refuses: change=1 flips one byte of what is served
                                      (after signing), cut=N declares the whole length but sends
                                      only N bytes and closes, pad=N sends N more bytes (at most
                                      80 MiB), length=0 sends no Content-Length and ends the body
                                      by closing, sig=TEXT replies TEXT as the signature;
                                      rate=N sends about N bytes a second (to watch the download)
  /_control/shutdown                  ends the server
  /test/status/<code>                 answers with that HTTP status
  /test/redirect?to=<path>            302 redirect (default target /test/text)
  /test/redirect-chain/<n>            n redirects in a row, then /test/text
  /test/text                          "hello from the demo portal" (text/plain; charset=utf-8)
  /test/utf8, /test/gbk, /test/nocharset   a Chinese text in UTF-8 / GBK / undeclared UTF-8
  /test/agent                         echoes the User-Agent header
  /test/slow?ms=N                     answers after N milliseconds (at most 10000)
  /test/trickle?ms=N&bytes=B          a B-byte body (at most 1000), one byte every N milliseconds
  /test/huge?bytes=B[&length=0]       a body of B bytes (at most 8 MiB); length=0 sends no
                                      Content-Length and ends the body by closing
  /test/nostatus                      a bare body without an HTTP status line, then closes
  /test/trickle-headers?ms=N&bytes=B  a status line, then B bytes of one header field (at most
                                      1000), one byte every N milliseconds
  /test/png?w=W&h=H                   a valid transparent PNG of W x H pixels (at most 8192)
"""

import argparse
import html
import os
import struct
import sys
import threading
import time
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, quote, urlsplit

TRANSPARENT = "#FEFEFE"  # the launcher's colour key: these pixels show its picture
DEFAULT_VERSION_REPLY = "|version=1.1|url={base}/client/OrvaneUpdate.exe|"
GBK_TEXT = "中文页面：欢迎来到Orvane"


# ---- favicon ----------------------------------------------------------------------------------

def _icon_pixels(size):
    """BGRA rows, top row first: a light crystal on a round deep-blue badge."""
    rows = []
    c = (size - 1) / 2.0
    for y in range(size):
        row = bytearray()
        for x in range(size):
            dx, dy = x - c, y - c
            r2 = dx * dx + dy * dy
            if r2 > (size / 2.0) ** 2:
                row += bytes((0, 0, 0, 0))
            elif abs(dx) + abs(dy) <= size * 0.30:
                row += bytes((255, 200, 120, 255))  # light blue crystal (B, G, R, A)
            elif r2 > (size / 2.0 - 1.2) ** 2:
                row += bytes((95, 50, 22, 255))  # rim
            else:
                row += bytes((158, 79, 31, 255))  # deep blue
        rows.append(bytes(row))
    return rows


def make_favicon():
    """A real .ico with 16x16 and 32x32 32-bit images (BMP-in-ICO, with AND masks)."""
    images = []
    for size in (16, 32):
        rows = _icon_pixels(size)
        header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        xor = b"".join(reversed(rows))  # bottom-up
        mask_stride = ((size + 31) // 32) * 4
        mask = bytearray()
        for row in reversed(rows):
            bits = bytearray(mask_stride)
            for x in range(size):
                if row[x * 4 + 3] == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bits
        images.append((size, header + xor + bytes(mask)))
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    return bytes(out)


FAVICON = make_favicon()


def make_png(width, height):
    """A fully transparent RGBA PNG; large sizes compress to little."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = (b"\0" + b"\0" * (width * 4)) * height
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def _int(text, default, low, high):
    try:
        return max(low, min(high, int(text)))
    except ValueError:
        return default


# ---- pages ------------------------------------------------------------------------------------

STYLE = """
* { box-sizing: border-box; }
body { margin: 0; font: 14px "Microsoft YaHei", "微软雅黑", "SimSun", sans-serif; color: #1d3557; }
a { color: #2a64c4; text-decoration: none; }
a:hover { text-decoration: underline; }
"""

OVERLAY_STYLE = STYLE + """
html, body { width: 730px; height: 320px; overflow: hidden; background: %(t)s; }
.panel { position: absolute; left: 195px; top: 22px; width: 340px; height: 276px;
         background: #f5f9ff; border: 1px solid #9fbfe8; border-radius: 10px;
         box-shadow: 0 0 0 4px #e3eefc; padding: 18px 28px; }
h1 { margin: 0 0 12px; font-size: 20px; color: #1f4f9e; text-align: center; letter-spacing: 2px; }
label { display: block; margin: 8px 0 3px; font-size: 13px; color: #3d5a80; }
input[type=text], input[type=password], select {
  width: 100%%; height: 30px; border: 1px solid #9fbfe8; border-radius: 4px; padding: 0 8px;
  background: #ffffff; font-size: 14px; }
button { margin-top: 16px; width: 100%%; height: 36px; border: 0; border-radius: 5px;
         background: #2d6fd2; color: #fff; font-size: 16px; letter-spacing: 4px; cursor: pointer; }
button:hover { background: #3f82e6; }
.row { margin-top: 10px; font-size: 12px; text-align: center; color: #6b7f99; }
.row a { margin: 0 6px; }
.note { position: absolute; left: 8px; bottom: 6px; font-size: 11px; color: #6b7f99; }
""" % {"t": TRANSPARENT}

PAGE_STYLE = STYLE + """
body { background: #eef3fb; }
header { background: #16325f; color: #fff; padding: 18px 40px; font-size: 22px; letter-spacing: 3px; }
header small { font-size: 13px; opacity: .8; margin-left: 14px; letter-spacing: 0; }
nav { background: #1f4f9e; padding: 8px 40px; }
nav a { color: #dce9ff; margin-right: 22px; }
main { margin: 26px 40px; background: #ffffff; border: 1px solid #c5d8f2; border-radius: 8px;
       padding: 22px 28px; line-height: 1.7; }
footer { margin: 0 40px 30px; font-size: 12px; color: #6b7f99; }
"""

LOGIN_SCRIPT = """
function startGame(form) {
  var name = form.account.value.replace(/^\\s+|\\s+$/g, '');
  if (!name) { document.getElementById('msg').innerHTML = '请输入账号'; return false; }
  var server = form.server.value;
  var game = '%(base)s/orvane/game.php?server=' + server + '&user=' + encodeURIComponent(name);
  var caption = name + ' - ' + form.server.options[form.server.selectedIndex].text;
  window.location.href = 'app://loadgame:' + encodeURIComponent(caption) + '|' + game;
  return false;
}
"""


def overlay_page(base, srcid, second_account):
    """The start page and the login page: a login panel on a transparent (#FEFEFE) ground."""
    title = "添加账号" if second_account else "欢迎登录"
    extra = ('<div class="row"><a href="app://minimize">最小化</a>|'
             '<a href="app://exitgame">退出</a></div>')
    return f"""<!DOCTYPE html>
<html><head><meta charset="utf-8"><meta http-equiv="X-UA-Compatible" content="IE=edge">
<title>Orvane - {title}</title><style>{OVERLAY_STYLE}</style>
<script>{LOGIN_SCRIPT % {"base": base}}</script></head>
<body scroll="no">
<div class="panel">
  <h1>{title}</h1>
  <form onsubmit="return startGame(this)">
    <label for="account">账号</label>
    <input type="text" id="account" name="account" maxlength="40" autocomplete="off">
    <label for="password">密码</label>
    <input type="password" id="password" name="password" maxlength="40">
    <label for="server">服务器</label>
    <select id="server" name="server"><option value="1">一区 烈焰</option>
      <option value="2">二区 星辰</option><option value="3">三区 沧海</option></select>
    <button type="submit">进入游戏</button>
  </form>
  <div class="row" id="msg"></div>
  {extra}
</div>
<div class="note">来源：{html.escape(srcid) or "未知"}</div>
</body></html>"""


def portal_page(title, body, base):
    links = [("/orvane/", "游戏首页"), ("/pay.php?gamecode=orvane", "充值中心"),
             ("/bbs.php?game=orvane", "游戏论坛"), ("/orvane/ziliao/", "游戏资料")]
    nav = "".join(f'<a href="{base}{href}">{text}</a>' for href, text in links)
    return f"""<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>{title} - Orvane</title>
<link rel="icon" href="/favicon.ico"><style>{PAGE_STYLE}</style></head>
<body><header>Orvane<small>{title}</small></header><nav>{nav}</nav>
<main>{body}</main><footer>Orvane 演示门户 · 仅用于本地测试</footer></body></html>"""


def game_page(server, user):
    who = html.escape(user) or "游客"
    return f"""<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Orvane {html.escape(server)}区 - {who}</title>
<link rel="icon" href="/favicon.ico"><style>{STYLE}
html, body {{ height: 100%; background: #0d1f3c; color: #dce9ff; }}
.stage {{ position: absolute; left: 0; right: 0; top: 0; bottom: 0; display: flex;
          align-items: center; justify-content: center; flex-direction: column; }}
.stage h1 {{ font-size: 32px; letter-spacing: 6px; color: #8fc1ff; margin: 0 0 12px; }}
.stage p {{ margin: 4px; }}</style></head>
<body><div class="stage"><h1>Orvane</h1><p>服务器：{html.escape(server)}区</p>
<p>角色：{who}</p><p><a href="/orvane/">返回游戏首页</a></p></div></body></html>"""


# ---- signed updates ---------------------------------------------------------------------------

def _signer():
    """tools/sign_update.py, loaded beside this file (needs python3-cryptography)."""
    here = os.path.dirname(os.path.abspath(__file__))
    if here not in sys.path:
        sys.path.insert(0, here)
    import sign_update  # pylint: disable=import-outside-toplevel (only signed offers need it)
    return sign_update


class UpdateOffer:
    """A file served as a signed update, and how it is served."""

    def __init__(self, base, file_path, key_path, version="1.2", change=False, cut=None, pad=0,
                 declare_length=True, sig=None, rate=0):
        with open(file_path, "rb") as f:
            data = f.read()
        self.name = quote(os.path.basename(file_path))
        self.signature = sig if sig is not None else _signer().sign_file(key_path, file_path)
        if change and data:
            data = data[:-1] + bytes([data[-1] ^ 0x01])
        self.data = data
        self.cut = cut
        self.pad = max(0, min(pad, 80 << 20))
        self.declare_length = declare_length
        self.rate = rate
        self.reply = "|version=%s|url=%s/client/update/%s|sig=%s|" % (version, base, self.name,
                                                                      self.signature)


# ---- server -----------------------------------------------------------------------------------

class Portal:
    """State shared by the request handlers (the version reply and the request log)."""

    def __init__(self, base, version_reply, offer=None):
        self.base = base
        self.default_reply = offer.reply if offer else version_reply
        self.default_offer = offer
        self.offer = offer
        self.version_reply = self.default_reply
        self.requests = []
        self.lock = threading.Lock()
        self.last_request = time.monotonic()


class Handler(BaseHTTPRequestHandler):
    server_version = "OrvaneDemoPortal/1.0"
    protocol_version = "HTTP/1.1"

    @property
    def portal(self):
        return self.server.portal

    def log_message(self, fmt, *args):
        if not self.server.quiet:
            sys.stderr.write("demo_portal: %s\n" % (fmt % args))

    def send(self, status, body, ctype="text/html; charset=utf-8", headers=None):
        if isinstance(body, str):
            body = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        for k, v in (headers or {}).items():
            self.send_header(k, v)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def send_update(self, offer):
        """The offered file as its offer says: whole, cut short, padded or without a length."""
        body = offer.data
        sent = body if offer.cut is None else body[:offer.cut]
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if offer.declare_length:
            self.send_header("Content-Length", str(len(body) + offer.pad))
        if offer.cut is not None or not offer.declare_length:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        if self.command == "HEAD":
            return None
        try:
            if offer.rate > 0:
                step = max(1, offer.rate // 10)
                for i in range(0, len(sent), step):
                    self.wfile.write(sent[i:i + step])
                    self.wfile.flush()
                    time.sleep(0.1)
            else:
                self.wfile.write(sent)
            if offer.cut is None:
                left = offer.pad
                block = b"p" * 65536
                while left > 0:
                    self.wfile.write(block[:left])
                    left -= len(block)
            self.wfile.flush()
        except OSError:
            pass  # the client gave up
        return None

    def do_HEAD(self):
        self.do_GET()

    def do_GET(self):
        url = urlsplit(self.path)
        path, query = url.path, parse_qs(url.query, keep_blank_values=True)
        q = lambda k, d="": query.get(k, [d])[0]
        base = self.portal.base
        self.portal.last_request = time.monotonic()
        if not path.startswith("/_control/"):
            with self.portal.lock:
                self.portal.requests.append(self.path)

        if path in ("/orvane/dlqn/index.php", "/orvane/dlqn/login.php"):
            second = path.endswith("login.php")
            return self.send(200, overlay_page(base, q("srcid"), second))
        if path == "/":
            body = ("<h2>欢迎来到 Orvane</h2><p>新服“沧海”今日开启，登录器玩家每日登录可领取礼包。</p>"
                    f"<p>来源：{html.escape(q('from')) or '直接访问'}</p>")
            return self.send(200, portal_page("官方网站", body, base))
        if path == "/orvane/":
            return self.send(200, portal_page("游戏首页", "<h2>游戏首页</h2><p>最新公告与活动。</p>", base))
        if path == "/pay.php":
            return self.send(200, portal_page("充值中心", f"<h2>充值中心</h2><p>游戏：{html.escape(q('gamecode'))}</p>", base))
        if path == "/bbs.php":
            return self.send(200, portal_page("游戏论坛", f"<h2>游戏论坛</h2><p>版块：{html.escape(q('game'))}</p>", base))
        if path == "/orvane/ziliao/":
            return self.send(200, portal_page("游戏资料", "<h2>新手指南</h2><p>职业、任务与副本资料。</p>", base))
        if path == "/orvane/game.php":
            return self.send(200, game_page(q("server", "1"), q("user")))
        if path == "/CNZZ/zr.html":
            return self.send(200, "<!DOCTYPE html><html><head><meta charset='utf-8'><title>统计</title>"
                                  "</head><body style='margin:0;background:#fff'></body></html>")
        if path == "/favicon.ico":
            return self.send(200, FAVICON, "image/x-icon")
        if path == "/client/version.php":
            with self.portal.lock:
                reply = self.portal.version_reply
            return self.send(200, reply, "text/plain; charset=utf-8")
        if path == "/client/OrvaneUpdate.exe":
            return self.send(200, b"MZ demo updater placeholder", "application/octet-stream")
        if path.startswith("/client/update/"):
            with self.portal.lock:
                offer = self.portal.offer
            if not offer or path != "/client/update/" + offer.name:
                return self.send(404, "no such update", "text/plain; charset=utf-8")
            return self.send_update(offer)

        if path == "/_control/offer-update":
            try:
                offer = UpdateOffer(base, q("file"), q("key") or self.server.update_key,
                                    q("version", "1.2"), q("change") == "1",
                                    _int(q("cut"), 0, 0, 1 << 30) if q("cut") else None,
                                    _int(q("pad"), 0, 0, 80 << 20), q("length", "1") != "0",
                                    query["sig"][0] if "sig" in query else None,
                                    _int(q("rate"), 0, 0, 1 << 30))
            except (OSError, ValueError, SystemExit) as error:
                return self.send(400, "cannot offer: %s" % error, "text/plain; charset=utf-8")
            with self.portal.lock:
                self.portal.offer = offer
                self.portal.version_reply = offer.reply
            return self.send(200, offer.reply, "text/plain; charset=utf-8")

        if path == "/_control/version-reply":
            with self.portal.lock:
                if "text" in query:
                    self.portal.version_reply = q("text")
                reply = self.portal.version_reply
            return self.send(200, reply, "text/plain; charset=utf-8")
        if path == "/_control/requests":
            with self.portal.lock:
                log = "\n".join(self.portal.requests)
            return self.send(200, log, "text/plain; charset=utf-8")
        if path == "/_control/shutdown":
            self.send(200, "bye", "text/plain; charset=utf-8")
            threading.Thread(target=self.server.shutdown, daemon=True).start()
            return None
        if path == "/_control/reset":
            with self.portal.lock:
                self.portal.requests.clear()
                self.portal.version_reply = self.portal.default_reply
                self.portal.offer = self.portal.default_offer
            return self.send(200, "ok", "text/plain; charset=utf-8")

        if path.startswith("/test/status/"):
            try:
                code = int(path.rsplit("/", 1)[1])
            except ValueError:
                code = 500
            code = code if 200 <= code <= 599 else 500
            return self.send(code, f"status {code}", "text/plain; charset=utf-8")
        if path == "/test/redirect":
            target = q("to", "/test/text")
            return self.send(302, "", "text/plain", {"Location": target})
        if path.startswith("/test/redirect-chain/"):
            try:
                n = max(0, min(20, int(path.rsplit("/", 1)[1])))
            except ValueError:
                n = 0
            target = f"/test/redirect-chain/{n - 1}" if n > 1 else "/test/text"
            return self.send(302, "", "text/plain", {"Location": target})
        if path == "/test/text":
            return self.send(200, "hello from the demo portal", "text/plain; charset=utf-8")
        if path == "/test/utf8":
            return self.send(200, GBK_TEXT, "text/plain; charset=utf-8")
        if path == "/test/gbk":
            return self.send(200, GBK_TEXT.encode("gbk"), "text/html; charset=GBK")
        if path == "/test/nocharset":
            return self.send(200, GBK_TEXT.encode("utf-8"), "text/plain")
        if path == "/test/agent":
            return self.send(200, self.headers.get("User-Agent", ""), "text/plain; charset=utf-8")
        if path == "/test/slow":
            try:
                ms = max(0, min(10000, int(q("ms", "1000"))))
            except ValueError:
                ms = 1000
            time.sleep(ms / 1000.0)
            return self.send(200, f"slept {ms}", "text/plain; charset=utf-8")

        if path == "/test/trickle":
            ms = _int(q("ms"), 500, 0, 10000)
            count = _int(q("bytes"), 100, 0, 1000)
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(count))
            self.end_headers()
            try:
                for _ in range(count):
                    self.wfile.write(b"t")
                    self.wfile.flush()
                    time.sleep(ms / 1000.0)
            except OSError:
                pass  # the client gave up
            return None
        if path == "/test/trickle-headers":
            ms = _int(q("ms"), 500, 0, 10000)
            count = _int(q("bytes"), 100, 0, 1000)
            self.close_connection = True
            try:
                self.wfile.write(b"HTTP/1.1 200 OK\r\nX-Slow: ")
                self.wfile.flush()
                for _ in range(count):
                    self.wfile.write(b"s")
                    self.wfile.flush()
                    time.sleep(ms / 1000.0)
                self.wfile.write(b"\r\nContent-Length: 2\r\n\r\nok")
            except OSError:
                pass  # the client gave up
            return None
        if path == "/test/huge":
            count = _int(q("bytes"), 2 << 20, 0, 8 << 20)
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            if q("length", "1") != "0":
                self.send_header("Content-Length", str(count))
            else:
                self.send_header("Connection", "close")
                self.close_connection = True
            self.end_headers()
            try:
                block = b"h" * 65536
                while count > 0:
                    self.wfile.write(block[:count])
                    count -= len(block)
            except OSError:
                pass
            return None
        if path == "/test/nostatus":
            self.close_connection = True
            self.wfile.write(b"no status line here\r\n")
            return None
        if path == "/test/png":
            return self.send(200, make_png(_int(q("w"), 16, 1, 8192), _int(q("h"), 16, 1, 8192)),
                             "image/png")

        return self.send(404, portal_page("页面不存在", "<h2>404</h2><p>页面不存在。</p>", base))


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--port", type=int, default=18080, help="TCP port on 127.0.0.1 (default 18080)")
    ap.add_argument("--version-reply", default=None,
                    help="reply of /client/version.php (default: '%s')" % DEFAULT_VERSION_REPLY)
    ap.add_argument("--quiet", action="store_true", help="do not log requests")
    ap.add_argument("--url-file", default=None, help="write the base address here once listening")
    ap.add_argument("--idle-exit", type=float, default=0,
                    help="end after this many seconds without a request (0: never)")
    ap.add_argument("--offer-update", default=None, metavar="FILE",
                    help="serve FILE as a signed update from the start")
    ap.add_argument("--update-key", default=None, metavar="KEY.pem",
                    help="the private key updates are signed with")
    ap.add_argument("--update-version", default="1.2", help="the version offered (default 1.2)")
    ap.add_argument("--update-rate", type=int, default=0,
                    help="send the offered file at about this many bytes a second (0: at once)")
    args = ap.parse_args(argv)

    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    server.quiet = args.quiet
    server.update_key = args.update_key
    base = "http://127.0.0.1:%d" % server.server_address[1]
    reply = args.version_reply if args.version_reply is not None else DEFAULT_VERSION_REPLY.format(base=base)
    offer = None
    if args.offer_update:
        if not args.update_key:
            ap.error("--offer-update needs --update-key")
        offer = UpdateOffer(base, args.offer_update, args.update_key, args.update_version,
                            rate=args.update_rate)
    server.portal = Portal(base, reply, offer)
    if not args.quiet:
        print("demo portal on %s" % base, flush=True)
    if args.url_file:
        tmp = args.url_file + ".tmp"
        with open(tmp, "w") as f:
            f.write(base)
        os.replace(tmp, args.url_file)
    if args.idle_exit > 0:
        def watch():
            while True:
                time.sleep(min(1.0, args.idle_exit))
                if time.monotonic() - server.portal.last_request > args.idle_exit:
                    server.shutdown()
                    return
        threading.Thread(target=watch, daemon=True).start()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
