#!/usr/bin/python3
"""Draws the launcher's skin: every picture the windows load, at its exact size, for 100 %, 150 %
and 200 % display scaling from the same drawing code.

Output: resources/skin/*.png (100 %), resources/skin/150/*.png and resources/skin/200/*.png (8-bit
RGBA, non-interlaced), resources/skin.rc, resources/skin-scaled.rc and resources/app.ico. The pictures are committed, so
building the launcher never needs this script; run it again after changing the art, then
tools/compress_skin.sh:

    /usr/bin/python3 tools/make_skin.py

Scaling: every length of the art is written in 100 % pixels and passes through px() (a whole
number of pixels, halves rounded up, as the program scales its own sizes) or sc() (a position or
width kept fractional for the anti-aliased shapes). At 100 % both give back exactly the value
written, so the 100 % pictures are the same bytes as before the art could scale. A picture made of
looks side by side (a button's normal, hover, down and disabled looks) scales each look, so the
program cuts the strip into equal looks at every scale: its width is looks x px(look width).

Needs Debian's python3-pil and the Noto Sans CJK fonts (fonts-noto-cjk, SIL Open Font License
1.1, which allows drawing with the font into pictures we ship). Deterministic: the same input gives
the same pictures.

Theme: a light, clean blue-and-white frame for the game window and dialogs (their captions and
labels are drawn in dark grey by the program), and a painted night-sky banner on the start window.
"""
import io
import math
import os
import random
import struct
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "skin")
SS = 4  # supersampling factor for shapes

SCALES = (100, 150, 200)  # the sets made, in percent of 96 DPI
P = 100  # the percent being drawn (set by set_scale)


def set_scale(percent):
    global P
    P = percent


def px(v):
    """v (100 % pixels) at the current scale as a whole number of pixels, halves rounded up; at
    100 % the value itself (an int stays that int)."""
    if P == 100:
        return v
    if isinstance(v, int):
        return (v * P + 50) // 100
    return int(math.floor(v * P / 100.0 + 0.5))


def sc(v):
    """v (100 % pixels) at the current scale, fractional; at 100 % the value itself."""
    return v if P == 100 else v * P / 100.0


def pbox(box):
    return tuple(px(v) for v in box)


def sbox(box):
    return tuple(sc(v) for v in box)

FONT_DIR = "/usr/share/fonts/opentype/noto"
FONT_FILES = {"regular": "NotoSansCJK-Regular.ttc", "bold": "NotoSansCJK-Bold.ttc"}
SC_INDEX = 2  # Noto Sans CJK SC inside the collections

# Palette shared by every window.
BLUE = (47, 128, 216)
BLUE_DARK = (24, 88, 168)
BLUE_DEEP = (13, 42, 86)
BORDER = (160, 180, 210)
TEXT = (56, 56, 56)
WHITE = (255, 255, 255)


def font(size, weight="regular"):
    f = ImageFont.truetype(os.path.join(FONT_DIR, FONT_FILES[weight]), size, index=SC_INDEX)
    assert "SC" in f.getname()[0], f.getname()
    return f


# ---- small drawing helpers ---------------------------------------------------------------------

def new(w, h, color=(0, 0, 0, 0)):
    return Image.new("RGBA", (w, h), color)


def down(img, w, h):
    """Area-average a supersampled picture to its final size (premultiplied, so edges stay clean)."""
    return img.convert("RGBa").resize((w, h), Image.BOX).convert("RGBA")


def vgrad(w, h, top, bottom):
    mask = Image.linear_gradient("L").resize((max(w, 1), max(h, 1)), Image.BILINEAR)
    a = new(w, h, tuple(top) + ((255,) if len(top) == 3 else ()))
    b = new(w, h, tuple(bottom) + ((255,) if len(bottom) == 3 else ()))
    return Image.composite(b, a, mask)


def hgrad(w, h, left, right):
    return vgrad(h, w, left, right).transpose(Image.ROTATE_270).transpose(Image.FLIP_LEFT_RIGHT)


def rgba(c, a=255):
    return tuple(c[:3]) + (a,)


def masked(layer, mask):
    """layer with its alpha multiplied by mask (L)."""
    out = layer.copy()
    out.putalpha(ImageChops.multiply(layer.getchannel("A"), mask))
    return out


def rr_mask(w, h, box, radius, s=SS):
    """Anti-aliased rounded-rectangle mask of size w x h; box in final pixels (x0, y0, x1, y1)
    with x1, y1 exclusive."""
    m = Image.new("L", (w * s, h * s), 0)
    x0, y0, x1, y1 = box
    ImageDraw.Draw(m).rounded_rectangle(
        (x0 * s, y0 * s, x1 * s - 1, y1 * s - 1), radius=radius * s, fill=255)
    return m.resize((w, h), Image.BOX)


def poly_mask(w, h, points, s=SS):
    m = Image.new("L", (w * s, h * s), 0)
    ImageDraw.Draw(m).polygon([(x * s, y * s) for x, y in points], fill=255)
    return m.resize((w, h), Image.BOX)


def ellipse_mask(w, h, box, s=SS):
    m = Image.new("L", (w * s, h * s), 0)
    x0, y0, x1, y1 = box
    ImageDraw.Draw(m).ellipse((x0 * s, y0 * s, x1 * s - 1, y1 * s - 1), fill=255)
    return m.resize((w, h), Image.BOX)


def fill(img, mask, color_or_layer, at=(0, 0)):
    """Composites a colour or a picture through mask onto img (in place)."""
    w, h = mask.size
    layer = color_or_layer if isinstance(color_or_layer, Image.Image) else new(w, h, rgba(color_or_layer, color_or_layer[3] if len(color_or_layer) == 4 else 255))
    img.alpha_composite(masked(layer, mask), at)


def text_size(txt, f):
    x0, y0, x1, y1 = f.getbbox(txt)
    return x1 - x0, y1 - y0, x0, y0


def draw_text(img, xy, txt, f, color, anchor="lt", shadow=None, stroke=0, stroke_color=None):
    """Draws text; anchor 'c' centres the ink box on xy, 'lt' puts the ink box's corner at xy,
    'lm' centres vertically at xy with the ink starting at x."""
    w, h, ox, oy = text_size(txt, f)
    x, y = xy
    if anchor == "c":
        x, y = x - w / 2.0, y - h / 2.0
    elif anchor == "lm":
        y = y - h / 2.0
    x, y = round(x - ox), round(y - oy)
    layer = new(*img.size)
    d = ImageDraw.Draw(layer)
    if shadow:
        sc, (dx, dy), blur = shadow
        sl = new(*img.size)
        ImageDraw.Draw(sl).text((x + dx, y + dy), txt, font=f, fill=sc, stroke_width=stroke,
                                stroke_fill=sc)
        if blur:
            sl = sl.filter(ImageFilter.GaussianBlur(blur))
        img.alpha_composite(sl)
    d.text((x, y), txt, font=f, fill=color, stroke_width=stroke, stroke_fill=stroke_color)
    img.alpha_composite(layer)
    return (x + ox, y + oy, x + ox + w, y + oy + h)


def sub(img, box):
    return img.crop(box)


# ---- the app emblem (icon, animation frames, title-band icon) ----------------------------------

def emblem(size, glint=None, scale=1.0, tile=True, lift=0.0):
    """The launcher's emblem: a faceted blue crystal in a silver ring on a rounded deep-blue tile.
    glint: position 0..1 of a light sweep across the crystal, or None; tile=False leaves the tile
    out (for the crest that already has its own disc); lift raises the crystal by that fraction
    of the size."""
    s = 8
    W = size * s
    img = new(W, W)
    c = W / 2.0
    d = ImageDraw.Draw(img)
    # Tile.
    r = W * 0.47 * scale
    tile_img = vgrad(W, W, (40, 110, 200), (10, 40, 100))
    tmask = Image.new("L", (W, W), 0)
    ImageDraw.Draw(tmask).rounded_rectangle((c - r, c - r, c + r, c + r), radius=r * 0.42, fill=255)
    if tile:
        img.alpha_composite(masked(tile_img, tmask))
    # Ring.
    rr = r * 0.78
    d.ellipse((c - rr, c - rr, c + rr, c + rr), outline=(214, 228, 245, 255), width=max(2, int(W * 0.045)))
    # Crystal facets.
    cy = c - lift * W
    top, bot = (c, cy - r * 0.80), (c, cy + r * 0.80)
    lft, rgt = (c - r * 0.46, cy - r * 0.05), (c + r * 0.46, cy - r * 0.05)
    mid = (c, cy + r * 0.05)
    d.polygon([top, lft, mid], fill=(150, 220, 255, 255))
    d.polygon([top, rgt, mid], fill=(70, 160, 240, 255))
    d.polygon([lft, bot, mid], fill=(40, 120, 220, 255))
    d.polygon([rgt, bot, mid], fill=(20, 80, 180, 255))
    d.line([top, lft, bot, rgt, top], fill=(235, 248, 255, 255), width=max(1, int(W * 0.012)))
    if glint is not None:
        g = Image.new("L", (W, W), 0)
        gx = (glint * 1.6 - 0.3) * W
        ImageDraw.Draw(g).polygon([(gx - W * 0.10, 0), (gx + W * 0.02, 0), (gx - W * 0.40, W), (gx - W * 0.52, W)], fill=170)
        g = g.filter(ImageFilter.GaussianBlur(W * 0.02))
        cm = Image.new("L", (W, W), 0)
        ImageDraw.Draw(cm).polygon([top, rgt, bot, lft], fill=255)
        g = ImageChops.multiply(g, cm)
        img.alpha_composite(masked(new(W, W, (255, 255, 255, 255)), g))
        # A small sparkle at the crystal's tip.
        sp = abs(math.sin(glint * math.pi))
        sr = W * 0.10 * sp
        sx, sy = c + r * 0.30, cy - r * 0.55
        d2 = ImageDraw.Draw(img)
        d2.polygon([(sx, sy - sr), (sx + sr * 0.22, sy), (sx, sy + sr), (sx - sr * 0.22, sy)], fill=(255, 255, 255, 230))
        d2.polygon([(sx - sr, sy), (sx, sy + sr * 0.22), (sx + sr, sy), (sx, sy - sr * 0.22)], fill=(255, 255, 255, 230))
    return down(img, size, size)


def make_frames():
    # Six frames: the crystal floats up and down, a light sweep crosses it, the tile breathes.
    out = {}
    for i in range(6):
        t = i / 5.0
        phase = math.sin(i / 6.0 * 2 * math.pi)
        out[str(i + 1)] = emblem(px(48), glint=t, scale=1.0 - 0.03 * phase, lift=0.045 * phase)
    return out


# ---- start window -------------------------------------------------------------------------------

def mountains(w, h, base, amp, seed, color, step=6):
    """A ridge mask of w x h (100 % pixels, drawn at the current scale): the same random walk at
    every scale."""
    rnd = random.Random(seed)
    pts = [(0, h)]
    y = base
    for x in range(0, w + step, step):
        y += rnd.uniform(-amp, amp)
        y = min(max(y, base - amp * 6), base + amp * 3)
        pts.append((x, y))
    pts.append((w, h))
    m = Image.new("L", (px(w), px(h)), 0)
    ImageDraw.Draw(m).polygon([(sc(x), sc(y)) for x, y in pts], fill=255)
    return m


def make_bg():
    W0, H0 = 1055, 588  # at 100 %
    W, H = px(W0), px(H0)
    img = new(W, H)
    body = pbox((3, 118, 1052, 588))
    body_mask = rr_mask(W, H, body, px(16))

    # Banner: night sky down to the panel line at y 262.
    art = new(W, H)
    art.alpha_composite(vgrad(W, px(150), (10, 30, 70), (52, 120, 196)), (0, px(118)))
    # Moon glow and moon.
    glow = Image.new("L", (W, H), 0)
    ImageDraw.Draw(glow).ellipse(pbox((700, 60, 900, 260)), fill=150)
    glow = glow.filter(ImageFilter.GaussianBlur(sc(40)))
    art.alpha_composite(masked(new(W, H, (180, 215, 255, 255)), glow))
    art.alpha_composite(masked(new(W, H, (245, 248, 255, 255)), ellipse_mask(W, H, pbox((780, 132, 818, 170)))))
    # Stars: one pixel at 100 %, a square of the scaled pixel's size above it.
    rnd = random.Random(7)
    sd = ImageDraw.Draw(art)
    for _ in range(140):
        x, y = rnd.randrange(10, W0 - 10), rnd.randrange(122, 215)
        a = rnd.randrange(60, 220)
        if P == 100:
            sd.point((x, y), fill=(255, 255, 255, a))
        else:
            sd.rectangle((px(x), px(y), px(x + 1) - 1, px(y + 1) - 1), fill=(255, 255, 255, a))
    # Clouds.
    cl = Image.new("L", (W, H), 0)
    cd = ImageDraw.Draw(cl)
    for (x, y, rx, ry) in [(520, 200, 140, 14), (860, 212, 160, 12), (300, 214, 120, 10), (980, 190, 90, 9)]:
        cd.ellipse(pbox((x - rx, y - ry, x + rx, y + ry)), fill=90)
    cl = cl.filter(ImageFilter.GaussianBlur(sc(9)))
    art.alpha_composite(masked(new(W, H, (200, 225, 255, 255)), cl))
    # Mountains and a castle silhouette on the far ridge.
    BH = px(262)  # the banner's height
    far = mountains(W0, 262, 228, 3.5, 3, None)
    art.alpha_composite(masked(new(W, BH, (38, 82, 140, 255)), far), (0, 0))
    castle = Image.new("L", (W, BH), 0)
    kd = ImageDraw.Draw(castle)
    cx = 640
    for (dx, tw, th) in [(-60, 14, 40), (-38, 18, 58), (-12, 24, 78), (16, 18, 52), (40, 12, 36)]:
        x0 = cx + dx
        kd.rectangle(pbox((x0, 232 - th, x0 + tw, 262)), fill=255)
        kd.polygon([(sc(x0 - 3), sc(232 - th)), (sc(x0 + tw / 2.0), sc(232 - th - 16)), (sc(x0 + tw + 3), sc(232 - th))], fill=255)
    kd.rectangle(pbox((cx - 66, 206, cx + 58, 262)), fill=255)
    castle = castle.resize((W * SS, BH * SS)).filter(ImageFilter.GaussianBlur(sc(1))).resize((W, BH), Image.BOX)
    art.alpha_composite(masked(new(W, BH, (30, 66, 118, 255)), castle))
    # Castle windows.
    for (x, y) in [(632, 178), (646, 196), (606, 206), (660, 214), (620, 220)]:
        art.alpha_composite(masked(new(W, H, (255, 214, 130, 255)), rr_mask(W, H, pbox((x, y, x + 3, y + 5)), px(1))))
    near = mountains(W0, 262, 246, 2.5, 11, None, step=5)
    art.alpha_composite(masked(new(W, BH, (22, 52, 98, 255)), near), (0, 0))

    # Lower panel: light, with the framed login area.
    art.alpha_composite(vgrad(W, H - BH, (236, 243, 251), (222, 233, 246)), (0, BH))
    art.alpha_composite(new(W, px(264) - BH, (120, 170, 230, 255)), (0, BH))
    art.alpha_composite(new(W, px(265) - px(264), (255, 255, 255, 160)), (0, px(264)))

    # Left card: the game's emblem, name and tag line.
    card_box = pbox((16, 278, 290, 576))
    card = vgrad(W, H, (26, 72, 140), (10, 30, 66))
    art.alpha_composite(masked(card, rr_mask(W, H, card_box, px(10))))
    cglow = Image.new("L", (W, H), 0)
    ImageDraw.Draw(cglow).ellipse(pbox((70, 300, 236, 466)), fill=120)
    cglow = cglow.filter(ImageFilter.GaussianBlur(sc(28)))
    art.alpha_composite(masked(new(W, H, (90, 170, 255, 255)), ImageChops.multiply(cglow, rr_mask(W, H, card_box, px(10)))))
    em = emblem(px(112))
    art.alpha_composite(em, pbox((97, 318)))
    draw_text(art, pbox((153, 470)), "ORVANE", font(px(30), "bold"), (255, 255, 255, 255), anchor="c",
              shadow=((0, 20, 60, 200), pbox((0, 2)), sc(2)))
    draw_text(art, pbox((153, 504)), "KelmoOrvane登陆器", font(px(14)), (170, 205, 245, 255), anchor="c")
    ln = px(226)
    art.alpha_composite(hgrad(ln, px(1), (120, 180, 255, 0), (120, 180, 255, 255)).crop((0, 0, ln // 2, px(1))), pbox((40, 530)))
    art.alpha_composite(hgrad(ln, px(1), (120, 180, 255, 255), (120, 180, 255, 0)).crop((ln // 2, 0, ln, px(1))), (px(40) + ln // 2, px(530)))
    draw_text(art, pbox((153, 550)), "奇幻大陆 · 等你启程", font(px(13)), (150, 185, 230, 255), anchor="c")
    # Card outline.
    outline = ImageChops.subtract(rr_mask(W, H, card_box, px(10)), rr_mask(W, H, pbox((17, 279, 289, 575)), px(9)))
    art.alpha_composite(masked(new(W, H, (90, 140, 210, 255)), outline))

    # Framed login area: the overlay window covers (304, 268) 730 x 320 exactly.
    frame_outer = pbox((299, 263, 1039, 588))
    art.alpha_composite(masked(new(W, H, (143, 177, 217, 255)), rr_mask(W, H, frame_outer, px(4))))
    art.alpha_composite(masked(new(W, H, (250, 252, 255, 255)), rr_mask(W, H, pbox((301, 265, 1037, 588)), px(3))))
    art.alpha_composite(new(px(1035) - px(303), px(589) - px(267), (205, 220, 238, 255)), pbox((303, 267)))
    inner = vgrad(px(1034) - px(304), H - px(268), (255, 255, 255), (243, 247, 252))
    art.alpha_composite(inner, pbox((304, 268)))
    # A faint watermark, seen only while the login page is not over the frame.
    wm = emblem(px(120)).copy()
    wm.putalpha(wm.getchannel("A").point(lambda a: a * 18 // 255))
    art.alpha_composite(wm, pbox((609, 368)))

    # Word mark on the banner.
    draw_text(art, pbox((214, 172)), "ORVANE", font(px(46), "bold"), (255, 255, 255, 255), anchor="lm",
              stroke=px(1), stroke_color=(20, 60, 130, 255), shadow=((60, 150, 255, 170), (0, 0), sc(6)))
    draw_text(art, pbox((218, 212)), "KelmoOrvane 登陆器", font(px(15)), (190, 220, 255, 255), anchor="lm",
              shadow=((0, 10, 40, 200), pbox((0, 1)), sc(1)))

    # Link buttons: exactly their hot rectangles (both bounds inclusive).
    labels = ["官方网站", "游戏充值", "游戏论坛", "客服中心", "游戏攻略"]
    for i, label in enumerate(labels):
        x0 = 412 + i * 118
        box = pbox((x0, 218, x0 + 93, 250))
        art.alpha_composite(masked(new(W, H, (12, 58, 120, 255)), rr_mask(W, H, box, px(6))))
        inner_box = pbox((x0 + 1, 219, x0 + 92, 249))
        art.alpha_composite(masked(_shift(vgrad(box[2] - box[0], box[3] - box[1], (86, 170, 245), (28, 104, 200)), W, H, box[0], box[1]),
                                   rr_mask(W, H, inner_box, px(5))))
        hl = rr_mask(W, H, pbox((x0 + 2, 220, x0 + 91, 233)), px(4))
        art.alpha_composite(masked(new(W, H, (255, 255, 255, 60)), hl))
        draw_text(art, (sc(x0 + 46.5), px(234)), label, font(px(14), "bold"), (255, 255, 255, 255), anchor="c",
                  shadow=((0, 40, 100, 220), pbox((0, 1)), 0))

    # Minimise and close: plates exactly over their hot rectangles, white glyphs inside.
    for (x0, kind) in [(960, "min"), (988, "close")]:
        box = pbox((x0, 155, x0 + 19, 173))
        art.alpha_composite(masked(new(W, H, (255, 255, 255, 46)), rr_mask(W, H, box, px(3))))
        g = Image.new("L", (W * SS, H * SS), 0)
        gd = ImageDraw.Draw(g)
        u = sc(SS)  # one 100 % pixel in supersampled units
        cx, cy = sc(x0 + 9.5) * SS, px(164) * SS
        if kind == "min":
            gd.rectangle((cx - 5 * u, cy + 1 * u, cx + 5 * u, cy + 3 * u - 1), fill=255)
        else:
            for sgn in (1, -1):
                gd.line((cx - 4.5 * u, cy - 4.5 * u * sgn, cx + 4.5 * u, cy + 4.5 * u * sgn), fill=255, width=int(2 * u))
        g = g.resize((W, H), Image.BOX)
        art.alpha_composite(masked(new(W, H, (255, 255, 255, 255)), g))

    # Cut the body's rounded shape, then the crest that rises above it (part of the shape too).
    img.alpha_composite(masked(art, body_mask))
    crest = new(W, H)
    ring = ImageChops.subtract(ellipse_mask(W, H, pbox((52, 40, 190, 178))), ellipse_mask(W, H, pbox((60, 48, 182, 170))))
    crest.alpha_composite(masked(vgrad(W, H, (235, 243, 255), (120, 170, 230)), ring))
    disc = ellipse_mask(W, H, pbox((60, 48, 182, 170)))
    crest.alpha_composite(masked(vgrad(W, H, (30, 90, 175), (8, 30, 75)), disc))
    big = emblem(px(128), tile=False)
    crest.alpha_composite(big, pbox((57, 45)))
    img.alpha_composite(crest)
    # Soft outer edge: a 2-pixel fade around the whole shape.
    a = img.getchannel("A")
    halo = a.filter(ImageFilter.MaxFilter(2 * px(1) + 1)).filter(ImageFilter.GaussianBlur(sc(1.2)))
    edge = new(W, H, (8, 24, 52, 255))
    edge.putalpha(halo.point(lambda v: v * 90 // 255))
    edge.alpha_composite(img)
    return edge


def _shift(layer, W, H, x, y):
    out = new(W, H)
    out.alpha_composite(layer, (x, y))
    return out


# ---- game window frame ----------------------------------------------------------------------------

BAND_TOP, BAND_BOTTOM = (250, 252, 255), (222, 233, 246)


def hline(d, y, w, color):
    """A line one 100 % pixel high across the whole width w, at row y (100 % pixels)."""
    if P == 100:
        d.line((0, y, w - 1, y), fill=color)
    else:
        d.rectangle((0, px(y), w - 1, px(y + 1) - 1), fill=color)


def make_frmback():
    # 6 x 32, cut (2, 2, 4, 30): a light band with a white top line and a blue-grey bottom line.
    W = px(6)
    img = vgrad(W, px(32), BAND_TOP, BAND_BOTTOM)
    d = ImageDraw.Draw(img)
    hline(d, 0, W, (255, 255, 255, 255))
    hline(d, 30, W, (200, 216, 236, 255))
    hline(d, 31, W, (184, 202, 228, 255))
    return img


def make_frmline():
    return new(px(45), px(1), (176, 198, 226, 255))


def glyph_layer(w, h, kind, color, s=SS):
    """A title-bar glyph centred in w x h (final pixels)."""
    g = Image.new("L", (w * s, h * s), 0)
    d = ImageDraw.Draw(g)
    cx, cy = w * s / 2.0, h * s / 2.0
    u = sc(s)
    if kind == "close":
        for sgn in (1, -1):
            d.line((cx - 4.5 * u, cy - 4.5 * u * sgn, cx + 4.5 * u, cy + 4.5 * u * sgn), fill=255, width=int(1.6 * u))
    elif kind == "min":
        d.rectangle((cx - 5 * u, cy + 2 * u, cx + 5 * u, cy + 3.5 * u), fill=255)
    elif kind == "max":
        d.rectangle((cx - 5 * u, cy - 4.5 * u, cx + 5 * u, cy + 4.5 * u), outline=255, width=int(1.5 * u))
        d.rectangle((cx - 5 * u, cy - 4.5 * u, cx + 5 * u, cy - 2.5 * u), fill=255)
    elif kind == "restore":
        d.rectangle((cx - 2.5 * u, cy - 5.5 * u, cx + 5.5 * u, cy + 1.5 * u), outline=255, width=int(1.4 * u))
        d.rectangle((cx - 5.5 * u, cy - 2.5 * u, cx + 2.5 * u, cy + 5.5 * u), fill=0)
        d.rectangle((cx - 5.5 * u, cy - 2.5 * u, cx + 2.5 * u, cy + 5.5 * u), outline=255, width=int(1.4 * u))
    elif kind == "menu":
        for dy in (-3.5, 0, 3.5):
            d.rectangle((cx - 5 * u, cy + (dy - 0.7) * u, cx + 5 * u, cy + (dy + 0.7) * u), fill=255)
    g = g.resize((w, h), Image.BOX)
    return masked(new(w, h, rgba(color)), g)


def button_strip(look_w, h, kind, hover_bg, down_bg, glyph=(74, 92, 118), hover_glyph=None,
                 radius=3):
    """Four looks side by side: normal (glyph only), hover, down, disabled. Sizes in 100 %
    pixels."""
    lw, lh = px(look_w), px(h)
    img = new(lw * 4, lh)
    looks = [(None, glyph), (hover_bg, hover_glyph or glyph), (down_bg, hover_glyph or glyph),
             (None, (178, 188, 200))]
    for k, (bg, gc) in enumerate(looks):
        cell = new(lw, lh)
        if bg:
            m = rr_mask(lw, lh, (0, 0, lw, lh), px(radius))
            cell.alpha_composite(masked(vgrad(lw, lh, bg[0], bg[1]), m))
        cell.alpha_composite(glyph_layer(lw, lh, kind, gc))
        img.alpha_composite(cell, (k * lw, 0))
    return img


def make_frame_buttons():
    light = ((222, 234, 250), (200, 218, 242))
    pressed = ((186, 206, 236), (170, 194, 228))
    red = ((236, 88, 80), (214, 60, 52))
    red_down = ((190, 46, 40), (170, 36, 32))
    return {
        "BTN_FRMCLOSE": button_strip(39, 22, "close", red, red_down, hover_glyph=WHITE, radius=2),
        "BTN_FRMMAX": button_strip(27, 22, "max", light, pressed),
        "BTN_FRMRESTORE": button_strip(27, 22, "restore", light, pressed),
        "BTN_FRMMIN": button_strip(27, 22, "min", light, pressed),
        "BTN_FRMMENU": button_strip(27, 22, "menu", light, pressed),
    }


# ---- dialogs ----------------------------------------------------------------------------------------

TITLE_TOP, TITLE_BOTTOM = (74, 152, 232), (40, 112, 204)


def dialog_back(w, h, title=None):
    """A dialog picture: 3-pixel frame, a 31-pixel blue title band and a light body (100 %
    pixels)."""
    W, H = px(w), px(h)
    b2 = px(2)
    img = new(W, H)
    img.alpha_composite(masked(new(W, H, (72, 120, 186, 255)), rr_mask(W, H, (0, 0, W, H), px(3))))
    img.alpha_composite(masked(vgrad(W, H, (250, 252, 255), (238, 244, 251)), rr_mask(W, H, (b2, b2, W - b2, H - b2), px(2))))
    tw, th = W - 2 * b2, px(31) - b2
    img.alpha_composite(masked(vgrad(tw, th, TITLE_TOP, TITLE_BOTTOM), rr_mask(tw, th, (0, 0, tw, th), px(2))), (b2, b2))
    img.alpha_composite(new(tw, px(3) - b2, (255, 255, 255, 70)), (b2, b2))
    img.alpha_composite(new(tw, px(31) - px(30), (28, 90, 170, 255)), (b2, px(30)))
    # Inner light border of the body.
    d = ImageDraw.Draw(img)
    if P == 100:
        d.rectangle((2, 31, w - 3, h - 3), outline=(214, 226, 242, 255))
    else:
        d.rectangle((b2, px(31), W - b2 - 1, H - b2 - 1), outline=(214, 226, 242, 255), width=px(1))
    if title:
        em = emblem(px(18))
        img.alpha_composite(em, pbox((8, 7)))
        draw_text(img, (px(31), sc(16.5)), title, font(px(13), "bold"), (255, 255, 255, 255), anchor="lm",
                  shadow=((10, 50, 110, 200), pbox((0, 1)), 0))
    return img


def make_pub_frmback():
    return dialog_back(284, 48)


def make_addaccount():
    img = dialog_back(284, 150, "登录其他账号")
    body = '在当前窗口新增标签页？点击"是"，在当前窗口登录。点击"否"，在新窗口中登录。'
    # Wrap by width (Chinese wraps between any characters; keep punctuation off a line start),
    # measured at 100 % so the lines break alike at every scale.
    f100 = font(13)
    lines, cur = [], ""
    for ch in body:
        trial = cur + ch
        if f100.getlength(trial) > 250 and cur and ch not in "，。？\"":
            lines.append(cur)
            cur = ch
        else:
            cur = trial
    lines.append(cur)
    f = font(px(13))
    for i, ln in enumerate(lines):
        ImageDraw.Draw(img).text((px(16), px(44 + 21 * i)), ln, font=f, fill=rgba(TEXT))
    return img


def pub_button(look_w, h, normal, hover, down, border, hover_border, down_border, radius=3):
    lw, lh = px(look_w), px(h)
    b1, b2 = px(1), px(2)
    img = new(lw * 4, lh)
    specs = [(normal, border), (hover, hover_border), (down, down_border),
             (((244, 245, 246), (236, 238, 240)), (208, 212, 218))]
    for k, (grad, bc) in enumerate(specs):
        cell = new(lw, lh)
        cell.alpha_composite(masked(new(lw, lh, rgba(bc)), rr_mask(lw, lh, (0, 0, lw, lh), px(radius))))
        cell.alpha_composite(masked(vgrad(lw, lh, grad[0], grad[1]), rr_mask(lw, lh, (b1, b1, lw - b1, lh - b1), px(radius - 1))))
        if k < 2:
            cell.alpha_composite(masked(new(lw, lh, (255, 255, 255, 110)), rr_mask(lw, lh, (b2, b2, lw - b2, px(h // 2)), px(1))))
        img.alpha_composite(cell, (k * lw, 0))
    return img


def make_pub_buttons():
    normal = pub_button(73, 23, ((255, 255, 255), (232, 238, 245)), ((250, 253, 255), (222, 236, 252)),
                        ((214, 226, 240), (226, 234, 244)), (168, 184, 204), (92, 150, 220), (110, 140, 180))
    ok = pub_button(73, 23, ((236, 245, 255), (196, 222, 250)), ((244, 250, 255), (180, 214, 252)),
                    ((176, 206, 242), (198, 222, 248)), (74, 138, 214), (40, 110, 210), (40, 96, 176))
    # Dialog close and minimise: white glyphs on the blue title band.
    close = button_strip(20, 23, "close", ((236, 88, 80), (214, 60, 52)), ((190, 46, 40), (170, 36, 32)),
                         glyph=WHITE, hover_glyph=WHITE, radius=2)
    mn = button_strip(20, 23, "min", ((110, 180, 245), (80, 150, 230)), ((30, 96, 180), (26, 84, 164)),
                      glyph=WHITE, hover_glyph=WHITE, radius=2)
    return {"BTN_PUB_NORMAL": normal, "BTN_PUB_OK": ok, "BTN_PUB_CLOSE": close, "BTN_PUB_MIN": mn}


# ---- full-screen bar and desktop tip ------------------------------------------------------------------

def make_fullscreen():
    W, H = px(338), px(64)
    img = new(W, H)
    img.alpha_composite(masked(new(W, H, (16, 22, 32, 215)), rr_mask(W, H, (0, px(-10), W, H), px(10))))
    # The bottom edge stays visible while the bar hides at the top of the screen: a blue accent.
    img.alpha_composite(hgrad(W, px(62) - px(58), (40, 120, 220), (90, 170, 250)), (0, px(58)))
    img = masked(img, rr_mask(W, H, (0, px(-10), W, H), px(10)))
    em = emblem(px(22))
    img.alpha_composite(em, pbox((16, 22)))
    draw_text(img, pbox((44, 34)), "您已进入全屏模式。", font(px(14)), (255, 255, 255, 255), anchor="lm")
    # The link: inside x 186..317, y 25..43.
    f = font(px(14))
    box = draw_text(img, pbox((188, 34)), "退出全屏模式 (F11)", f, (110, 190, 255, 255), anchor="lm")
    assert box[0] >= px(186) and box[2] <= px(318) and box[1] >= px(25) and box[3] <= px(44), box
    if P == 100:
        ImageDraw.Draw(img).line((box[0], 42, box[2], 42), fill=(110, 190, 255, 255))
    else:
        ImageDraw.Draw(img).rectangle((box[0], px(42), box[2], px(43) - 1), fill=(110, 190, 255, 255))
    return img


def make_desktip():
    W, H = px(210), px(65)
    s = SS
    u = sc(s)  # one 100 % pixel in supersampled units
    m = Image.new("L", (W * s, H * s), 0)
    d = ImageDraw.Draw(m)
    d.rounded_rectangle((12 * u, 1 * u, W * s - u - 1, H * s - u - 1), radius=8 * u, fill=255)
    d.polygon([(1 * u, 18 * u), (13 * u, 12 * u), (13 * u, 26 * u)], fill=255)
    outer = m.resize((W, H), Image.BOX)
    m2 = Image.new("L", (W * s, H * s), 0)
    d2 = ImageDraw.Draw(m2)
    d2.rounded_rectangle((13 * u, 2 * u, W * s - 2 * u - 1, H * s - 2 * u - 1), radius=7 * u, fill=255)
    d2.polygon([(3 * u, 18 * u), (14 * u, 13 * u), (14 * u, 25 * u)], fill=255)
    inner = m2.resize((W, H), Image.BOX)
    img = new(W, H)
    img.alpha_composite(masked(new(W, H, (70, 130, 205, 255)), outer))
    img.alpha_composite(masked(vgrad(W, H, (255, 255, 255), (232, 242, 253)), inner))
    draw_text(img, pbox((24, 17)), "点我可以打开登录器哦！", font(px(13), "bold"), (30, 70, 130, 255), anchor="lm")
    # The button: inside x 108..168, y 36..57 (both inclusive).
    bx0, by0, bx1, by1 = pbox((108, 36, 169, 58))
    b1 = px(1)
    img.alpha_composite(masked(new(W, H, (40, 110, 200, 255)), rr_mask(W, H, (bx0, by0, bx1, by1), px(4))))
    img.alpha_composite(masked(_shift(vgrad(bx1 - bx0, by1 - by0, (96, 176, 248), (40, 116, 210)), W, H, bx0, by0),
                               rr_mask(W, H, (bx0 + b1, by0 + b1, bx1 - b1, by1 - b1), px(3))))
    draw_text(img, ((bx0 + bx1) / 2.0, (by0 + by1) / 2.0), "我知道了", font(px(12), "bold"), (255, 255, 255, 255), anchor="c")
    return img


# ---- tab bar ------------------------------------------------------------------------------------------

def make_tab_item():
    # Three 191 x 32 looks: normal, hover, active. Edges of 8 px are kept, the middle stretches.
    L, H = px(191), px(32)
    W = 3 * L
    b1, b2 = px(1), px(2)
    img = new(W, H)
    for k in range(3):
        cell = new(L, H)
        if k == 0:
            # Normal: a faint separator at the right edge only.
            sep = vgrad(px(1), px(26) - px(8), (180, 198, 224, 0), (180, 198, 224, 255))
            cell.alpha_composite(sep, (L - b2, px(8)))
        else:
            box = (b1, px(4), L - b1, H + px(8))
            border = (150, 176, 212) if k == 2 else (180, 200, 228)
            top = (255, 255, 255) if k == 2 else (246, 250, 255)
            bottom = (255, 255, 255) if k == 2 else (226, 236, 250)
            cell.alpha_composite(masked(new(L, H, rgba(border)), rr_mask(L, H, box, px(6))))
            cell.alpha_composite(masked(vgrad(L, H, top, bottom), rr_mask(L, H, (b2, px(5), L - b2, H + px(8)), px(5))))
            if k == 2:
                cell.alpha_composite(new(L - 2 * b2, px(7) - px(5), (64, 140, 226, 255)), (b2, px(5)))
        img.alpha_composite(cell, (k * L, 0))
    return img


def make_tab_close():
    C = px(16)
    img = new(3 * C, C)
    for k in range(3):
        s = SS
        u = sc(s)
        cell = Image.new("RGBA", (C * s, C * s), (0, 0, 0, 0))
        d = ImageDraw.Draw(cell)
        if k:
            d.ellipse((1 * u, 1 * u, C * s - u - 1, C * s - u - 1), fill=(232, 76, 68, 255) if k == 1 else (184, 44, 38, 255))
        col = (255, 255, 255, 255) if k else (120, 132, 150, 255)
        for sgn in (1, -1):
            d.line((5 * u, 8 * u - 3 * u * sgn, 11 * u, 8 * u + 3 * u * sgn), fill=col, width=int(1.5 * u))
        img.alpha_composite(down(cell, C, C), (k * C, 0))
    return img


def make_tab_process():
    C = px(16)
    img = new(16 * C, C)
    for k in range(16):
        s = 8
        u = sc(s)
        cell = Image.new("RGBA", (C * s, C * s), (0, 0, 0, 0))
        d = ImageDraw.Draw(cell)
        d.ellipse((2 * u, 2 * u, 14 * u, 14 * u), outline=(210, 224, 242, 255), width=int(2 * u))
        start = k * 22.5 - 90
        d.arc((2 * u, 2 * u, 14 * u, 14 * u), start, start + 100, fill=(47, 128, 216, 255), width=int(2 * u))
        img.alpha_composite(down(cell, C, C), (k * C, 0))
    return img


# ---- toolbar -----------------------------------------------------------------------------------------

def make_tb_item():
    # Four 9 x 24 looks; cut (3, 3, 5, 21): 3-px left, 4-px right, 3-px top and bottom borders.
    lw, lh = px(9), px(24)
    b1 = px(1)
    img = new(4 * lw, lh)
    for k, colours in enumerate([None, ((250, 253, 255), (224, 236, 251), (150, 184, 226)),
                              ((206, 222, 242), (222, 234, 248), (120, 156, 206)), None]):
        if not colours:
            continue
        top, bottom, border = colours
        cell = new(lw, lh)
        cell.alpha_composite(masked(new(lw, lh, rgba(border)), rr_mask(lw, lh, (0, 0, lw, lh), px(3))))
        cell.alpha_composite(masked(vgrad(lw, lh, top, bottom), rr_mask(lw, lh, (b1, b1, lw - b1, lh - b1), px(2))))
        img.alpha_composite(cell, (k * lw, 0))
    return img


def tri_down(w, h, cx, cy, color, size=3.0):
    """A small down-pointing triangle in w x h (final pixels) centred at cx, cy (final pixels)."""
    s = SS
    m = Image.new("L", (w * s, h * s), 0)
    ImageDraw.Draw(m).polygon([((cx - size) * s, (cy - size / 2) * s), ((cx + size) * s, (cy - size / 2) * s),
                               (cx * s, (cy + size / 2 + sc(0.5)) * s)], fill=255)
    return masked(new(w, h, rgba(color)), m.resize((w, h), Image.BOX))


def make_tb_dropdown():
    # Four 11 x 24 looks of the drop-down part: normal (arrow only), hover, down, spare.
    lw, lh = px(11), px(24)
    b1 = px(1)
    img = new(4 * lw, lh)
    for k in range(4):
        cell = new(lw, lh)
        if k in (1, 2):
            top, bottom, border = (((250, 253, 255), (224, 236, 251), (150, 184, 226)) if k == 1 else
                                   ((206, 222, 242), (222, 234, 248), (120, 156, 206)))
            cell.alpha_composite(masked(new(lw, lh, rgba(border)), rr_mask(lw, lh, (px(-4), 0, lw, lh), px(3))))
            cell.alpha_composite(masked(vgrad(lw, lh, top, bottom), rr_mask(lw, lh, (px(-4), b1, lw - b1, lh - b1), px(2))))
            cell.alpha_composite(new(b1, px(21) - px(3), rgba(border)), (0, px(3)))
        cell.alpha_composite(tri_down(lw, lh, sc(5.5), sc(12), (74, 92, 118) if k < 3 else (178, 188, 200), size=sc(3.0)))
        img.alpha_composite(cell, (k * lw, 0))
    return img


def icon16(draw_fn):
    """A 16-pixel (at 100 %) icon: draw_fn(draw, s, picture) draws with s supersampled units to a
    100 % pixel."""
    s = 8
    C = px(16)
    big = Image.new("RGBA", (C * s, C * s), (0, 0, 0, 0))
    draw_fn(ImageDraw.Draw(big), sc(s), big)
    return down(big, C, C)


def make_tb_arrow():
    # The overflow chevron: two small arrows pointing right.
    def f(d, s, big):
        for x in (4, 9):
            d.line(((x) * s, 4.5 * s, (x + 3.5) * s, 8 * s, x * s, 11.5 * s), fill=(74, 92, 118, 255), width=int(1.6 * s), joint="curve")
    return icon16(f)


def speaker(d, s, col):
    d.polygon([(1.5 * s, 5.5 * s), (4.5 * s, 5.5 * s), (8.5 * s, 2 * s), (8.5 * s, 14 * s), (4.5 * s, 10.5 * s), (1.5 * s, 10.5 * s)], fill=col)


def make_toolbar_icons():
    blue = (38, 118, 210, 255)
    dark = (60, 76, 100, 255)
    green = (46, 170, 90, 255)
    red = (222, 64, 56, 255)

    def addaccount(d, s, big):
        d.ellipse((3 * s, 1 * s, 9 * s, 7 * s), fill=blue)
        d.pieslice((0.5 * s, 7.5 * s, 11.5 * s, 19 * s), 180, 360, fill=blue)
        d.ellipse((8.5 * s, 7.5 * s, 15.5 * s, 14.5 * s), fill=green)
        d.rectangle((11.4 * s, 9 * s, 12.6 * s, 13 * s), fill=(255, 255, 255, 255))
        d.rectangle((10 * s, 10.4 * s, 14 * s, 11.6 * s), fill=(255, 255, 255, 255))

    def fullscreen(d, s, big):
        w = int(1.6 * s)
        for (x, y, dx, dy) in [(1.5, 1.5, 1, 1), (14.5, 1.5, -1, 1), (1.5, 14.5, 1, -1), (14.5, 14.5, -1, -1)]:
            d.line((x * s, y * s, (x + 4.5 * dx) * s, y * s), fill=blue, width=w)
            d.line((x * s, y * s, x * s, (y + 4.5 * dy) * s), fill=blue, width=w)
            d.line((x * s, y * s, (x + 3.5 * dx) * s, (y + 3.5 * dy) * s), fill=blue, width=w)
        d.rectangle((5.5 * s, 5.5 * s, 10.5 * s, 10.5 * s), outline=dark, width=int(1.2 * s))

    def voiceopen(d, s, big):
        speaker(d, s, blue)
        for r in (3.0, 5.5):
            d.arc(((8.5 - r) * s, (8 - r) * s, (8.5 + r) * s, (8 + r) * s), -50, 50, fill=blue, width=int(1.4 * s))

    def voiceclose(d, s, big):
        speaker(d, s, (120, 132, 150, 255))
        for sgn in (1, -1):
            d.line((10.5 * s, (8 - 2.5 * sgn) * s, 15 * s, (8 + 2.5 * sgn) * s), fill=red, width=int(1.6 * s))

    def minimize(d, s, big):
        # Hide to the notification area: an arrow down into a tray.
        d.line((1.5 * s, 10 * s, 1.5 * s, 14.5 * s, 14.5 * s, 14.5 * s, 14.5 * s, 10 * s), fill=dark, width=int(1.5 * s), joint="curve")
        d.rectangle((7.2 * s, 1 * s, 8.8 * s, 8 * s), fill=blue)
        d.polygon([(4 * s, 7 * s), (12 * s, 7 * s), (8 * s, 11.5 * s)], fill=blue)

    def tool(d, s, big):
        # A wrench.
        cx, cy = 10.5, 5.5
        d.ellipse(((cx - 4.5) * s, (cy - 4.5) * s, (cx + 4.5) * s, (cy + 4.5) * s), fill=dark)
        d.polygon([((cx - 1.2) * s, (cy - 5) * s), ((cx + 1.6) * s, (cy - 5) * s), ((cx + 1.6) * s, (cy + 0.2) * s), ((cx - 1.2) * s, (cy + 0.2) * s)], fill=(0, 0, 0, 0))
        d.polygon([((cx - 1.2) * s, (cy - 5) * s), ((cx + 5.5) * s, (cy - 5) * s), ((cx + 5.5) * s, (cy + 1.5) * s)], fill=(0, 0, 0, 0))
        d.line((2 * s, 14 * s, 8.5 * s, 7.5 * s), fill=dark, width=int(3.2 * s))
        d.ellipse((1.2 * s, 12.2 * s, 3.8 * s, 14.8 * s), fill=dark)

    return {
        "TB_ADDACCOUNT": icon16(addaccount),
        "TB_FULLSCREEN": icon16(fullscreen),
        "TB_VOICEOPEN": icon16(voiceopen),
        "TB_VOICECLOSE": icon16(voiceclose),
        "TB_MINIMIZE": icon16(minimize),
        "TB_TOOL": icon16(tool),
    }


def make_tab_icon_default():
    def globe(d, s, big):
        c = (47, 128, 216, 255)
        d.ellipse((1.5 * s, 1.5 * s, 14.5 * s, 14.5 * s), outline=c, width=int(1.3 * s))
        d.ellipse((5 * s, 1.5 * s, 11 * s, 14.5 * s), outline=c, width=int(1.1 * s))
        d.line((1.5 * s, 8 * s, 14.5 * s, 8 * s), fill=c, width=int(1.1 * s))
        d.line((2.8 * s, 4.8 * s, 13.2 * s, 4.8 * s), fill=c, width=int(1 * s))
        d.line((2.8 * s, 11.2 * s, 13.2 * s, 11.2 * s), fill=c, width=int(1 * s))
    return icon16(globe)


# ---- everything ---------------------------------------------------------------------------------------

# Sizes at 100 %.
SIZES = {
    "1": (48, 48), "2": (48, 48), "3": (48, 48), "4": (48, 48), "5": (48, 48), "6": (48, 48),
    "BG": (1055, 588), "BTN_FRMCLOSE": (156, 22), "BTN_FRMMAX": (108, 22),
    "BTN_FRMRESTORE": (108, 22), "BTN_FRMMIN": (108, 22), "BTN_FRMMENU": (108, 22),
    "BTN_PUB_CLOSE": (80, 23), "BTN_PUB_MIN": (80, 23), "BTN_PUB_NORMAL": (292, 23),
    "BTN_PUB_OK": (292, 23), "DESKTIP": (210, 65), "IMG_ADDACCOUNT": (284, 150),
    "IMG_FRMBACK": (6, 32), "IMG_FRMLINE": (45, 1), "IMG_FULLSCREEN": (338, 64),
    "IMG_ICON": (48, 48), "IMG_PUB_FRMBACK": (284, 48), "IMG_TAB_CLOSE": (48, 16),
    "IMG_TAB_ICON_DEFAULT": (16, 16), "IMG_TAB_ITEM": (573, 32), "IMG_TAB_PROCESS": (256, 16),
    "IMG_TB_ARROW": (16, 16), "IMG_TB_DROPDOWN": (44, 24), "IMG_TB_ITEM": (36, 24),
    "TB_ADDACCOUNT": (16, 16), "TB_FULLSCREEN": (16, 16), "TB_VOICEOPEN": (16, 16),
    "TB_VOICECLOSE": (16, 16), "TB_MINIMIZE": (16, 16), "TB_TOOL": (16, 16),
}

# Pictures made of equal looks side by side; every other picture is one look. The program's
# table of the same (core/SkinScale.cpp) must agree.
LOOKS = {
    "BTN_FRMCLOSE": 4, "BTN_FRMMAX": 4, "BTN_FRMRESTORE": 4, "BTN_FRMMIN": 4, "BTN_FRMMENU": 4,
    "BTN_PUB_CLOSE": 4, "BTN_PUB_MIN": 4, "BTN_PUB_NORMAL": 4, "BTN_PUB_OK": 4,
    "IMG_TAB_CLOSE": 3, "IMG_TAB_ITEM": 3, "IMG_TAB_PROCESS": 16, "IMG_TB_DROPDOWN": 4,
    "IMG_TB_ITEM": 4,
}


def scaled_size(name):
    """The picture's size at the current scale: each look scaled, halves rounded up."""
    w, h = SIZES[name]
    looks = LOOKS.get(name, 1)
    assert w % looks == 0, name
    return looks * px(w // looks), px(h)


def build_all():
    pics = {}
    pics.update(make_frames())
    pics["BG"] = make_bg()
    pics.update(make_frame_buttons())
    pics.update(make_pub_buttons())
    pics["DESKTIP"] = make_desktip()
    pics["IMG_ADDACCOUNT"] = make_addaccount()
    pics["IMG_FRMBACK"] = make_frmback()
    pics["IMG_FRMLINE"] = make_frmline()
    pics["IMG_FULLSCREEN"] = make_fullscreen()
    pics["IMG_ICON"] = emblem(px(48))
    pics["IMG_PUB_FRMBACK"] = make_pub_frmback()
    pics["IMG_TAB_CLOSE"] = make_tab_close()
    pics["IMG_TAB_ICON_DEFAULT"] = make_tab_icon_default()
    pics["IMG_TAB_ITEM"] = make_tab_item()
    pics["IMG_TAB_PROCESS"] = make_tab_process()
    pics["IMG_TB_ARROW"] = make_tb_arrow()
    pics["IMG_TB_DROPDOWN"] = make_tb_dropdown()
    pics["IMG_TB_ITEM"] = make_tb_item()
    pics.update(make_toolbar_icons())
    return pics


def resource_name(name, percent):
    """The resource of picture `name` in the set `percent`: the 100 % set keeps the plain names
    (BG, numeric ids 1..6), the others add "_<percent>" to a name (BG_150) and take
    percent * 10 + id for an animation frame (1501..1506, 2001..2006)."""
    if percent == 100:
        return name
    if name.isdigit():
        return str(percent * 10 + int(name))
    return "%s_%d" % (name, percent)


def picture_path(name, percent):
    """Relative to resources/."""
    folder = "skin" if percent == 100 else "skin/%d" % percent
    return "%s/%s.png" % (folder, name.lower())


def write_rc(names):
    """resources/skin.rc: the 100 % set; resources/skin-scaled.rc: the 150 % and 200 % sets. The
    executable carries both (resources/launcher.rc)."""
    head = ["// Skin pictures (RCDATA), written by tools/make_skin.py. Paths are relative to this",
            "// file's folder.",
            "//",
            "// One set of pictures for each display scale, drawn by the same code at that scale:",
            "//   100 % (96 DPI):  the plain names (BG, IMG_ICON, ...); the desktop icon's animation",
            "//                    frames are the numeric ids 1..6 (skin.rc).",
            "//   150 % (144 DPI): the name with \"_150\" (BG_150); frames 1501..1506.",
            "//   200 % (192 DPI): the name with \"_200\" (BG_200); frames 2001..2006.",
            "// (skin-scaled.rc: the 150 % and 200 % sets.)",
            "// A picture at a scale is its 100 % size scaled with halves rounded up (a picture of",
            "// equal looks side by side scales each look). ui/SkinScaled picks the set for a DPI.",
            ""]
    for file_name, percents in (("skin.rc", [100]), ("skin-scaled.rc", [p for p in SCALES if p != 100])):
        lines = list(head)
        for percent in percents:
            for n in names:
                lines.append("%-26s RCDATA \"%s\"" % (resource_name(n, percent), picture_path(n, percent)))
            lines.append("")
        with open(os.path.join(ROOT, "resources", file_name), "w", newline="\n") as f:
            f.write("\n".join(lines).rstrip("\n") + "\n")


def bitmap_entry_png(body, size):
    """A 32-bit bitmap icon entry (header, bottom-up BGRA rows) as PNG bytes, the same pixels."""
    header = struct.unpack_from("<I", body, 0)[0]
    rows = body[header:header + size * size * 4]
    picture = Image.frombuffer("RGBA", (size, size), rows, "raw", "BGRA", 0, -1)
    png = io.BytesIO()
    picture.save(png, format="PNG", optimize=True)
    return png.getvalue()


def write_app_icon(big, path):
    """The emblem at the icon sizes Windows asks for from 100 % to 200 % scaling: the small icon
    (SM_CXSMICON) is 16, 20, 24 and 32 pixels at 96, 120, 144 and 192 DPI, the large one
    (SM_CXICON) 32, 40, 48 and 64, and Explorer's largest view takes 256. The small ones are
    classic bitmap entries, readable by every Windows version's icon loader; the 40-, 48-, 64- and
    256-pixel ones are stored PNG-compressed, as Windows Vista and later read them (uncompressed
    the 256-pixel one would be a quarter of a megabyte of the executable, the 64-pixel one 16 KB
    instead of 6, the 48-pixel one 9 KB instead of 3.5). The 40- and 48-pixel pictures are the
    ones the ICO writer makes, as PNGs. tools/compress_skin.sh then recompresses the PNG images
    with zopfli, the same pixels."""
    small = [(16, 16), (20, 20), (24, 24), (32, 32), (40, 40), (48, 48)]
    buf = io.BytesIO()
    big.save(buf, format="ICO", bitmap_format="bmp", sizes=small)
    data = buf.getvalue()
    count = struct.unpack_from("<HHH", data, 0)[2]
    assert count == len(small), count
    entries = []  # (directory entry without its offset, image bytes)
    for i in range(count):
        w, h, colors, res, planes, bpp, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        body = data[offset:offset + size]
        if w >= 40:
            body = bitmap_entry_png(body, w)
            size = len(body)
        entries.append((struct.pack("<BBBBHHI", w, h, colors, res, planes, bpp, size), body))
    for size in (64, 256):
        png = io.BytesIO()
        picture = big if size == 256 else big.resize((size, size), Image.LANCZOS)
        picture.convert("RGBA").save(png, format="PNG", optimize=True)
        png = png.getvalue()
        entries.append((struct.pack("<BBBBHHI", size % 256, size % 256, 0, 0, 1, 32, len(png)),
                        png))  # 0 means 256
    out = [struct.pack("<HHH", 0, 1, len(entries))]
    offset = 6 + 16 * len(entries)
    for head, body in entries:
        out.append(head + struct.pack("<I", offset))
        offset += len(body)
    out.extend(body for _, body in entries)
    with open(path, "wb") as f:
        f.write(b"".join(out))


def main():
    order = [str(i) for i in range(1, 7)] + sorted(n for n in SIZES if not n.isdigit())
    for percent in SCALES:
        set_scale(percent)
        out = OUT if percent == 100 else os.path.join(OUT, str(percent))
        os.makedirs(out, exist_ok=True)
        pics = build_all()
        assert set(pics) == set(SIZES), set(pics) ^ set(SIZES)
        for name in order:
            img = pics[name]
            assert img.size == scaled_size(name), (percent, name, img.size, scaled_size(name))
            img.convert("RGBA").save(os.path.join(out, name.lower() + ".png"), optimize=True)
        print("wrote %d pictures to %s" % (len(order), out))
    set_scale(100)
    write_rc(order)
    write_app_icon(emblem(256), os.path.join(ROOT, "resources", "app.ico"))


if __name__ == "__main__":
    sys.exit(main())
