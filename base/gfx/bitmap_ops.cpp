/*
 * Edits pixels directly in the memory of sBitmap objects, mostly line by line through Row, with a
 * channel handled as one byte. The clipped rectangle operations return without writing when
 * nothing is left, whereas StretchNew asserts that its rectangles lie inside both bitmaps. Filters
 * that read neighbours need unmodified input: sBlur copies one line at a time, sConvolve3x3 writes
 * into a second bitmap, and Halve relies on its writes staying behind its reads. Colour adjustment
 * goes through HsvAdjust, whose curve ColorHSV fills before it hands over pixels, palette entries
 * or compressed blocks.
 */
#include "base/gfx/bitmap_ops.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/rounding.hpp"
#include "base/core/scalar_math.hpp"

#include <cstring>
#include <vector>

namespace {

bool Is32Bit(const sBitmap* b)
{
  return b->kind == BK_ARGB8888 || b->kind == BK_ABGR8888;
}

// Steps by lineBytes rather than by width, so lines may carry padding. The line number is not
// checked; callers clip or loop within the height first.
uint32_t* Row(const sBitmap* b, int y)
{
  return reinterpret_cast<uint32_t*>(b->pixels + size_t(y) * size_t(b->lineBytes));
}

int Clamp255(int64_t v)
{
  return v < 0 ? 0 : v > 255 ? 255 : int(v);
}

// Sums each byte separately, so nothing carries into the next channel: four times 255 is 1020,
// which still fits before the shift. The mean is rounded down, so 255, 255, 255 and 254 give 254,
// while four equal pixels come back unchanged.
uint32_t Average4(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
  uint32_t out = 0;
  for (int s = 0; s < 32; s += 8)
    out |= (((a >> s & 0xFF) + (b >> s & 0xFF) + (c >> s & 0xFF) + (d >> s & 0xFF)) >> 2) << s;
  return out;
}

// Clearing the lowest set bit leaves 0 only for a power of two: 8 & 7 is 0, but 6 & 5 is 4. Zero
// and negative numbers are refused first.
bool IsPow2(int v)
{
  return v > 0 && (v & (v - 1)) == 0;
}

// Clips a rectangle of one bitmap: false when nothing is left.
bool ClipToBitmap(const sBitmap* b, int& left, int& top, int& right, int& bottom)
{
  // The bounds are references and are narrowed in place; right and bottom are exclusive. A
  // rectangle wholly outside ends with left >= right or top >= bottom, so the final test covers
  // that case too.
  left = left < 0 ? 0 : left;
  top = top < 0 ? 0 : top;
  right = right > b->width ? b->width : right;
  bottom = bottom > b->height ? b->height : bottom;
  return left < right && top < bottom;
}

bool ClipCopy(sBlitRect& rect, const sBitmap* dest, const sBitmap* source)
{
  return sClipBlit(rect, sIRect{0, 0, dest->width, dest->height}, source->width, source->height);
}

// Hue in six sectors (0..6), saturation and value in 0..1.
struct Hsv {
  float h, s, v;
};

Hsv ToHsv(int r, int g, int b)
{
  int high = r > g ? (r > b ? r : b) : (g > b ? g : b);
  int low = r < g ? (r < b ? r : b) : (g < b ? g : b);
  Hsv out{0.0f, 0.0f, float(high) / 255.0f};
  // Greys leave here with hue and saturation 0, which also keeps both divisions below away from a
  // zero divisor.
  if (high == 0 || high == low)
    return out;
  float d = float(high - low);
  out.s = d / float(high);
  // The largest channel picks the pair of sectors around its own hue, and the difference of the
  // other two moves up to one sector either way. For (255, 0, 128) the hue is -128 / 255, about
  // -0.5, and becomes 5.5 below.
  if (high == r)
    out.h = float(g - b) / d;
  else if (high == g)
    out.h = 2.0f + float(b - r) / d;
  else
    out.h = 4.0f + float(r - g) / d;
  if (out.h < 0.0f)
    out.h += 6.0f;
  return out;
}

void FromHsv(const Hsv& c, float rgb[3])
{
  // Only saturation is limited, since a value above 1 would make p negative. Brightness may still
  // exceed 1 here and is cut off by Clamp255 in HsvAdjust::Apply.
  float v = c.v, s = c.s > 1.0f ? 1.0f : c.s;
  int sector = sFloorToInt(c.h);
  float f = c.h - float(sector);
  float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
  const float table[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
  // The double remainder brings any sector into 0..5, so a hue that rounding has left at exactly
  // 6.0 reads row 0, the same red as hue 0.
  for (int k = 0; k < 3; k++)
    rgb[k] = table[((sector % 6) + 6) % 6][k];
}

// One colour adjusted: channels in 0..255 in and out.
struct HsvAdjust {
  float shift, saturation, value;
  int curve[256];

  void Apply(int rgb[3]) const
  {
    Hsv c = ToHsv(rgb[0], rgb[1], rgb[2]);
    // A shift of 1 is a full turn of six sectors: 0.5 moves red (hue 0) to cyan (hue 3). The next
    // line subtracts whole turns, which also brings negative hues back into range.
    c.h += 6.0f * shift;
    c.h -= 6.0f * float(sFloorToInt(c.h / 6.0f));
    c.s *= saturation;
    c.v *= value;
    float out[3];
    FromHsv(c, out);
    // The curve comes last, on the rounded channel. The clamp has to stand inside the brackets,
    // because a value factor above 1 can push the index past 255.
    for (int k = 0; k < 3; k++)
      rgb[k] = curve[Clamp255(sRoundToInt(out[k] * 255.0f))];
  }

  uint32_t ApplyArgb(uint32_t colour) const
  {
    int rgb[3] = {int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF)};
    Apply(rgb);
    return (colour & 0xFF000000u) | uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]);
  }

  // A 565 end colour: expanded, adjusted, rounded back to 5 and 6 bits.
  uint16_t Apply565(uint16_t c) const
  {
    int r = c >> 11 & 31, g = c >> 5 & 63, b = c & 31;
    // Repeating the top bits in the low ones makes full intensity reach 255: 31 becomes 248 | 7.
    // The way back is stable, as 16 expands to 132 and 132 * 31 / 255 rounds to 16 again.
    int rgb[3] = {r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2};
    Apply(rgb);
    int r5 = sRoundToInt(float(rgb[0]) * 31.0f / 255.0f), g6 = sRoundToInt(float(rgb[1]) * 63.0f / 255.0f);
    int b5 = sRoundToInt(float(rgb[2]) * 31.0f / 255.0f);
    return uint16_t(r5 << 11 | g6 << 5 | b5);
  }
};

// Adjusts both end colours of a colour block and keeps its mode: when the
// order of the ends turns, they are exchanged and the indices follow.
void AdjustColourBlock(uint8_t* block, const HsvAdjust& adjust)
{
  uint16_t c0 = uint16_t(block[0] | block[1] << 8), c1 = uint16_t(block[2] | block[3] << 8);
  // The order of the two end colours is itself the mode switch of the block, so it is noted before
  // the adjustment can change it.
  bool fourColours = c1 < c0;
  uint16_t n0 = adjust.Apply565(c0), n1 = adjust.Apply565(c1);
  uint32_t indices = uint32_t(block[4]) | uint32_t(block[5]) << 8 | uint32_t(block[6]) << 16 | uint32_t(block[7]) << 24;
  // Ends that differed can round to the same 565 colour, and equal ends select the three-colour
  // mode, where index 3 is no longer a blend of the two. Pointing all sixteen pixels at index 0
  // keeps the block in one solid colour.
  if (fourColours && n0 == n1) {
    indices = 0;
  } else if (fourColours ? n0 < n1 : n0 > n1) {
    uint16_t t = n0;
    n0 = n1;
    n1 = t;
    // Four colours: 0<->1 and 2<->3; three: 0<->1, 2 and 3 stay.
    uint32_t flip = fourColours ? 0x55555555u : 0;
    for (int i = 0; i < 16; i++) {
      uint32_t index = indices >> (2 * i) & 3;
      if (!fourColours && index < 2)
        flip |= 1u << (2 * i);
    }
    // Flipping the low bit of a 2-bit index swaps partners: with four colours, index 2 lies nearer
    // the first end and 3 nearer the second, so they trade places as the ends do. With three,
    // index 2 is the midpoint and looks the same from either side.
    indices ^= flip;
  }
  block[0] = uint8_t(n0);
  block[1] = uint8_t(n0 >> 8);
  block[2] = uint8_t(n1);
  block[3] = uint8_t(n1 >> 8);
  for (int k = 0; k < 4; k++)
    block[4 + k] = uint8_t(indices >> (8 * k));
}

}  // namespace

void sFillRect(sBitmap* bitmap, uint32_t value, int left, int top, int right, int bottom)
{
  sVERIFY(Is32Bit(bitmap));
  // Clipping changes this function's own copies of the bounds, which the loops then use without
  // further tests.
  if (!ClipToBitmap(bitmap, left, top, right, bottom))
    return;
  for (int y = top; y < bottom; y++) {
    uint32_t* row = Row(bitmap, y);
    for (int x = left; x < right; x++)
      row[x] = value;
  }
}

void sFillFrame(sBitmap* bitmap, uint32_t value, int left, int top, int right, int bottom)
{
  if (left >= right || top >= bottom)
    return;
  // Each edge is clipped on its own, so a side lying outside the bitmap is left out instead of
  // being drawn along the border. The corners are written twice with the same value.
  sFillRect(bitmap, value, left, top, right, top + 1);
  sFillRect(bitmap, value, left, bottom - 1, right, bottom);
  sFillRect(bitmap, value, left, top, left + 1, bottom);
  sFillRect(bitmap, value, right - 1, top, right, bottom);
}

void sSetAlpha(sBitmap* bitmap, int alpha)
{
  sVERIFY(Is32Bit(bitmap));
  for (int y = 0; y < bitmap->height; y++) {
    uint32_t* row = Row(bitmap, y);
    // Only the low byte of alpha counts: 256 gives 0 and -1 gives 255.
    for (int x = 0; x < bitmap->width; x++)
      row[x] = (row[x] & 0xFFFFFF) | uint32_t(alpha & 0xFF) << 24;
  }
}

void sBitmap::CopyRect(const sBitmap* source, const sBlitRect& rect)
{
  sVERIFY(Is32Bit(this) && Is32Bit(source));
  // The caller's rectangle is const, so a copy is clipped. Positions and size must be read from r
  // afterwards, not from rect.
  sBlitRect r = rect;
  if (!ClipCopy(r, this, source))
    return;
  for (int y = 0; y < r.h; y++)
    std::memmove(Row(this, r.dy + y) + r.dx, Row(source, r.sy + y) + r.sx, size_t(r.w) * 4);
}

int sBitmap::BuildMipsRect(const sBlitRect& rect)
{
  // The averaging below finds the second source line by adding the width to the first, which only
  // works when lines follow each other without padding.
  sVERIFY(kind == BK_ARGB8888 && lineBytes == 4 * width);
  int x0 = rect.dx, y0 = rect.dy, x1 = rect.dx + rect.w, y1 = rect.dy + rect.h;
  for (int l = 1; l < mipLevels; l++) {
    sBitmapLevel upper = Level(l - 1), lower = Level(l);
    // The start is rounded down and the end up, so every lower pixel that has a changed pixel
    // among its four sources is rebuilt. Columns 3 to 6 (x0 = 3, x1 = 7) become 1 to 3 (x0 = 1, x1
    // = 4). Bounds carry on from level to level, and levels must run in order since each reads the
    // one above.
    x0 /= 2;
    y0 /= 2;
    x1 = (x1 + 1) / 2;
    y1 = (y1 + 1) / 2;
    x0 = x0 < 0 ? 0 : x0;
    y0 = y0 < 0 ? 0 : y0;
    x1 = x1 > lower.width ? lower.width : x1;
    y1 = y1 > lower.height ? lower.height : y1;
    for (int y = y0; y < y1; y++) {
      const auto* a = reinterpret_cast<const uint32_t*>(upper.pixels + size_t(2 * y) * size_t(upper.lineBytes));
      const uint32_t* b = a + upper.width;
      auto* out = reinterpret_cast<uint32_t*>(lower.pixels + size_t(y) * size_t(lower.lineBytes));
      for (int x = x0; x < x1; x++)
        out[x] = Average4(a[2 * x], a[2 * x + 1], b[2 * x], b[2 * x + 1]);
    }
  }
  return mipLevels;
}

void sBitmap::Halve()
{
  sVERIFY(kind == BK_ARGB8888 && width >= 2 && height >= 2 && width % 2 == 0 && height % 2 == 0);
  int w = width / 2, h = height / 2;
  auto* out = reinterpret_cast<uint32_t*>(pixels);
  // Works in place: the target index y * w + x does not pass the first of the four source pixels,
  // so a pixel is overwritten only after it has been read. Running the loops backwards would
  // destroy input.
  for (int y = 0; y < h; y++) {
    const uint32_t* a = Row(this, 2 * y);
    const uint32_t* b = Row(this, 2 * y + 1);
    for (int x = 0; x < w; x++)
      out[y * w + x] = Average4(a[2 * x], a[2 * x + 1], b[2 * x], b[2 * x + 1]);
  }
  width = w;
  height = h;
  lineBytes /= 2;
  totalBytes = lineBytes * h;
  mipLevels = 1;
}

void sBitmap::SetAlphaFrom(const sBitmap* other)
{
  sVERIFY(Is32Bit(this) && kind == other->kind && width == other->width && height == other->height);
  for (int y = 0; y < height; y++) {
    uint32_t* row = Row(this, y);
    const uint32_t* from = Row(other, y);
    // Alpha is taken from the lowest byte of the other bitmap's pixel, not from its alpha; the
    // colour here stays as it was.
    for (int x = 0; x < width; x++)
      row[x] = (row[x] & 0xFFFFFF) | (from[x] & 0xFF) << 24;
  }
}

void sBitmap::ColorKey()
{
  sVERIFY(Is32Bit(this));
  for (int y = 0; y < height; y++) {
    uint32_t* row = Row(this, y);
    for (int x = 0; x < width; x++)
      if (row[x] == 0xFFFF00FFu)
        row[x] = 0;
  }
}

void sBitmap::IntensityToAlpha()
{
  sVERIFY(Is32Bit(this));
  for (int y = 0; y < height; y++) {
    uint32_t* row = Row(this, y);
    for (int x = 0; x < width; x++)
      row[x] = 0xFFFFFFu | (row[x] & 0xFF) << 24;
  }
}

void sBitmap::ModulateRect(const sBitmap* other, const sBlitRect& rect)
{
  sVERIFY(kind == BK_ARGB8888 && other->kind == BK_ARGB8888);
  sBlitRect r = rect;
  if (!ClipCopy(r, this, other))
    return;
  for (int y = 0; y < r.h; y++) {
    uint32_t* row = Row(this, r.dy + y) + r.dx;
    const uint32_t* from = Row(other, r.sy + y) + r.sx;
    for (int x = 0; x < r.w; x++) {
      uint32_t out = row[x] & 0xFF000000u;
      // Dividing by 255 makes white the neutral factor: 200 * 255 / 255 is 200, while 128 * 128 /
      // 255 is 64. Alpha is outside the loop and keeps this bitmap's value.
      for (int s = 0; s < 24; s += 8)
        out |= ((row[x] >> s & 0xFF) * (from[x] >> s & 0xFF) / 255) << s;
      row[x] = out;
    }
  }
}

void sBitmap::StretchNew(const sBitmap* source, int sx0, int sy0, int sx1, int sy1, int dx0, int dy0, int dx1,
                         int dy1)
{
  sVERIFY(kind == BK_ARGB8888 && source->kind == BK_ARGB8888);
  sVERIFY(0 <= sx0 && sx0 < sx1 && sx1 <= source->width && 0 <= sy0 && sy0 < sy1 && sy1 <= source->height);
  sVERIFY(0 <= dx0 && dx0 < dx1 && dx1 <= width && 0 <= dy0 && dy0 < dy1 && dy1 <= height);
  int sw = sx1 - sx0, sh = sy1 - sy0, dw = dx1 - dx0, dh = dy1 - dy0;
  int64_t stepX = (int64_t(sw) << 16) / dw, stepY = (int64_t(sh) << 16) / dh;

  // Steps are source pixels per destination pixel in 16.16. Averaging needs both axes to shrink;
  // when even one keeps its size or grows, both are interpolated between neighbours.
  if (stepX <= 0x10000 || stepY <= 0x10000) {
    for (int y = 0; y < dh; y++) {
      int64_t fy = (int64_t(sy0) << 16) + y * stepY;
      int iy = int(fy >> 16), ny = iy + 1 < sy1 ? iy + 1 : sy1 - 1;
      int64_t wy = fy & 0xFFFF;
      const uint32_t* top = Row(source, iy);
      const uint32_t* bottom = Row(source, ny);
      uint32_t* out = Row(this, dy0 + y) + dx0;
      for (int x = 0; x < dw; x++) {
        int64_t fx = (int64_t(sx0) << 16) + x * stepX;
        int ix = int(fx >> 16), nx = ix + 1 < sx1 ? ix + 1 : sx1 - 1;
        int64_t wx = fx & 0xFFFF;
        uint32_t pixel = 0;
        for (int s = 0; s < 32; s += 8) {
          int64_t a = top[ix] >> s & 0xFF, b = top[nx] >> s & 0xFF;
          int64_t c = bottom[ix] >> s & 0xFF, d = bottom[nx] >> s & 0xFF;
          int64_t upper = a * (0x10000 - wx) + b * wx;
          int64_t lower = c * (0x10000 - wx) + d * wx;
          // Both weight pairs add up to 0x10000, so the sum carries a factor of 2^32 that the
          // shift removes. This needs 64-bit arithmetic.
          pixel |= uint32_t((upper * (0x10000 - wy) + lower * wy) >> 32) << s;
        }
        out[x] = pixel;
      }
    }
    return;
  }

  // Area averaging: each source line is reduced across x into one line
  // buffer (channel x 256), weighted by its share of the destination line
  // and summed into the other, which is divided out when the line is done.
  std::vector<int64_t> line(size_t(dw) * 4), sum(size_t(dw) * 4);
  int64_t sourceY = 0;  // 16.16, from sy0
  for (int y = 0; y < dh; y++) {
    std::fill(sum.begin(), sum.end(), 0);
    int64_t yEnd = (y + 1) * stepY;
    // Steps are rounded down, so the last line is stretched to the exact end: 10 lines to 3 gives
    // 218453 a step, and three steps reach 655359 of 655360. The x loop does the same for its last
    // column.
    if (y == dh - 1)
      yEnd = int64_t(sh) << 16;
    while (sourceY < yEnd) {
      int iy = int(sourceY >> 16);
      int64_t next = (int64_t(iy) + 1) << 16;
      // The weight is the part of this source line that falls before yEnd. A line crossing the
      // border is reduced again for the next destination line with the remainder, because sourceY
      // stops at the border and is not reset.
      int64_t wy = (next < yEnd ? next : yEnd) - sourceY;
      if (sy0 + iy >= sy1)
        sFatal("An error occured: Filter StretchNew() read past the last line of destination bitmap!");
      const uint32_t* row = Row(source, sy0 + iy);
      int64_t sourceX = 0;
      for (int x = 0; x < dw; x++) {
        int64_t xEnd = x == dw - 1 ? int64_t(sw) << 16 : (x + 1) * stepX;
        int64_t acc[4] = {};
        int64_t covered = xEnd - sourceX;
        while (sourceX < xEnd) {
          int ix = int(sourceX >> 16);
          int64_t nextX = (int64_t(ix) + 1) << 16;
          int64_t wx = (nextX < xEnd ? nextX : xEnd) - sourceX;
          if (sx0 + ix >= sx1)
            sFatal("An error occured: Filter StretchNew() read past the end of the line!");
          uint32_t p = row[sx0 + ix];
          for (int c = 0; c < 4; c++)
            acc[c] += int64_t(p >> (8 * c) & 0xFF) * wx;
          sourceX += wx;
        }
        if (size_t(x) * 4 + 3 >= line.size())
          sFatal("An error occured: Filter StretchNew() read past the end of a line-buffer!");
        for (int c = 0; c < 4; c++)
          line[size_t(x) * 4 + size_t(c)] = (acc[c] << 8) / covered;
      }
      for (size_t i = 0; i < sum.size(); i++)
        sum[i] += line[i] * wy;
      sourceY += wy;
    }
    // Dividing by the height really covered, including the longer last line, keeps a plain area at
    // its own colour.
    int64_t height16 = yEnd - (y == 0 ? 0 : y * stepY);
    uint32_t* out = Row(this, dy0 + y) + dx0;
    for (int x = 0; x < dw; x++) {
      uint32_t pixel = 0;
      for (int c = 0; c < 4; c++)
        pixel |= uint32_t(Clamp255((sum[size_t(x) * 4 + size_t(c)] / height16) >> 8)) << (8 * c);
      out[x] = pixel;
    }
  }
}

void sStretch(sBitmap* dest, const sBitmap* source)
{
  dest->StretchNew(source, 0, 0, source->width, source->height, 0, 0, dest->width, dest->height);
}

void sBlur(sBitmap* bitmap, float radius, int mode, bool horizontal, bool vertical)
{
  sVERIFY(bitmap->kind == BK_ARGB8888 && bitmap->lineBytes == 4 * bitmap->width);
  int fixed = sRoundToInt(radius * 256.0f);
  sVERIFY(fixed >= 0);
  int r = fixed >> 8, fraction = fixed & 0xFF;
  if (vertical)
    sVERIFY(bitmap->height + r < 1024 && r <= bitmap->height);

  // Taps from -reach to +reach.
  int kernel = mode & 0x0F, edges = mode & 0x30;
  // Only the box uses the fraction, as one weaker tap at each end. Radius 1.5 gives r = 1 and
  // fraction 128, so the weights are 128, 256, 256, 256, 128 and total 1024.
  int reach = kernel == BLUR_BOX && fraction ? r + 1 : r;
  std::vector<int64_t> weight(size_t(2 * reach + 1));
  for (int m = -reach; m <= reach; m++) {
    int d = m < 0 ? -m : m;
    int64_t w;
    if (kernel == BLUR_BOX)
      w = d <= r ? 256 : fraction;
    else if (kernel == BLUR_GAUSS)
      w = r == 0 ? 256 : sFloorToInt(256.0f * sFExp(-float(d * d) / (float(r * r) / 4.0f)));
    else
      w = int64_t(0x10000) * (r + 1 - d) / ((r + 1) * 256);
    // The one-sided ramps keep the centre tap. At r = 1 the full ramp is 128, 256, 128 and the
    // left one 128, 256, 0.
    if ((kernel == BLUR_RAMP_LEFT && m > 0) || (kernel == BLUR_RAMP_RIGHT && m < 0))
      w = 0;
    weight[size_t(m + reach)] = w;
  }
  int64_t total = 0;
  for (int64_t w : weight)
    total += w;
  if (total <= 0)
    return;

  // Runs the same one-dimensional filter over rows or columns; at(n, i) yields the address of
  // element i of line n. Each line is copied first, because writing a result would otherwise feed
  // it into the taps of later pixels.
  auto pass = [&](int count, int length, auto at) {
    std::vector<uint32_t> copy(static_cast<size_t>(length));
    for (int n = 0; n < count; n++) {
      for (int i = 0; i < length; i++)
        copy[size_t(i)] = *at(n, i);
      for (int i = 0; i < length; i++) {
        int64_t acc[4] = {};
        for (int m = -reach; m <= reach; m++) {
          int j = i + m;
          if (j < 0 || j >= length) {
            if (edges == BLUR_EDGE_CLAMP)
              j = j < 0 ? 0 : length - 1;
            else if (edges == BLUR_EDGE_WRAP)
              j = ((j % length) + length) % length;
            else
              continue;
          }
          uint32_t p = copy[size_t(j)];
          int64_t w = weight[size_t(m + reach)];
          for (int c = 0; c < 4; c++)
            acc[c] += int64_t(p >> (8 * c) & 0xFF) * w;
        }
        uint32_t out = 0;
        for (int c = 0; c < 4; c++)
          out |= uint32_t(Clamp255(acc[c] / total)) << (8 * c);
        *at(n, i) = out;
      }
    }
  };
  auto* p = reinterpret_cast<uint32_t*>(bitmap->pixels);
  int w = bitmap->width, h = bitmap->height;
  if (horizontal)
    pass(h, w, [&](int row, int i) { return p + size_t(row) * size_t(w) + size_t(i); });
  if (vertical)
    pass(w, h, [&](int column, int i) { return p + size_t(i) * size_t(w) + size_t(column); });
}

void sAffineFill(sBitmap* dest, const sBitmap* source, const float mapping[6])
{
  sVERIFY(dest->kind == BK_ARGB8888 && source->kind == BK_ARGB8888);
  sVERIFY(IsPow2(source->width) && IsPow2(source->height));
  int maskX = source->width - 1, maskY = source->height - 1;
  for (int j = 0; j < dest->height; j++) {
    uint32_t* out = Row(dest, j);
    float v = float(j) / float(dest->height);
    for (int i = 0; i < dest->width; i++) {
      float u = float(i) / float(dest->width);
      // Masking wraps negative positions too: at width 8, -1 & 7 is 7. This holds only for
      // power-of-two sizes, hence the assertion.
      int x = sFloorToInt((u * mapping[0] + v * mapping[2] + mapping[4]) * float(source->width)) & maskX;
      int y = sFloorToInt((u * mapping[1] + v * mapping[3] + mapping[5]) * float(source->height)) & maskY;
      out[i] = Row(source, y)[x] | 0xFF000000u;
    }
  }
}

void sConvolve3x3(sBitmap* bitmap, const int kernel[9], int bias, int scale)
{
  sVERIFY(Is32Bit(bitmap));
  int64_t magnitude = 0;
  for (int k = 0; k < 9; k++)
    magnitude += kernel[k] < 0 ? -kernel[k] : kernel[k];
  int64_t weight[9];
  // Weights are 16.16 and cut towards zero, so they may add up to slightly less than scale. Nine
  // ones at scale 0x10000 give 7281 each, 65529 together, and a plain 255 comes out as 254.
  for (int k = 0; k < 9; k++)
    weight[k] = magnitude > 0 ? int64_t(scale) * kernel[k] / magnitude : (int64_t(kernel[k]) * scale) >> 16;
  // A bias of 0x8000 becomes 128 << 16 and so adds 128 to each channel, alpha included.
  int64_t offset = int64_t(bias & 0xFFFFFF) << 8;

  sBitmap* result = sNEW(sBitmap);
  sVERIFY(result);
  // The copy supplies a bitmap of matching layout to write into, while neighbours are still read
  // from the untouched original. The result is copied back only after the last pixel.
  result->Copy(bitmap);
  int w = bitmap->width, h = bitmap->height;
  for (int y = 0; y < h; y++) {
    uint32_t* out = Row(result, y);
    for (int x = 0; x < w; x++) {
      int64_t acc[4] = {offset, offset, offset, offset};
      for (int k = 0; k < 9; k++) {
        // k runs through the kernel row by row, giving offsets of -1 to 1. Adding the size before
        // the remainder keeps column -1 from going negative: it becomes w - 1.
        int sx = (x + k % 3 - 1 + w) % w, sy = (y + k / 3 - 1 + h) % h;
        uint32_t p = Row(bitmap, sy)[sx];
        for (int c = 0; c < 4; c++)
          acc[c] += int64_t(p >> (8 * c) & 0xFF) * weight[k];
      }
      uint32_t pixel = 0;
      for (int c = 0; c < 4; c++)
        pixel |= uint32_t(Clamp255(acc[c] >> 16)) << (8 * c);
      out[x] = pixel;
    }
  }
  bitmap->Copy(result);
  result->Release();
}

void sBitmap::ColorHSV(const sBitmap* source, float hueShift, float saturation, float value, float gamma)
{
  sVERIFY(kind == source->kind && width == source->width && height == source->height);
  sVERIFY(hueShift >= -12.0f && hueShift < 12.0f);
  HsvAdjust adjust{hueShift, saturation, value, {}};
  // Gamma 1 leaves the table an identity; gamma 2 darkens the middle, so 128 maps to 64.
  for (int i = 0; i < 256; i++)
    adjust.curve[i] = Clamp255(sRoundToInt(255.0f * sFPow(float(i) / 255.0f, gamma)));

  if (kind == BK_ARGB8888) {
    for (int y = 0; y < height; y++) {
      uint32_t* out = Row(this, y);
      const uint32_t* in = Row(source, y);
      for (int x = 0; x < width; x++)
        out[x] = adjust.ApplyArgb(in[x]);
    }
  } else if (kind == BK_INDEX8) {
    for (int i = 0; i < 256; i++)
      palette[i] = adjust.ApplyArgb(source->palette[i]);
  } else if (kind >= BK_DXT1 && kind <= BK_DXT5) {
    if (source != this)
      std::memcpy(pixels, source->pixels, size_t(totalBytes));
    // A DXT1 block is just its 8 colour bytes; in the other compressed kinds 8 bytes of alpha come
    // first and are left as copied.
    int step = kind == BK_DXT1 ? 8 : 16, colour = kind == BK_DXT1 ? 0 : 8;
    for (int l = 0; l < mipLevels; l++) {
      sBitmapLevel level = Level(l);
      int blocks = (level.width / 4) * (level.height / 4);
      for (int b = 0; b < blocks; b++)
        AdjustColourBlock(level.pixels + size_t(b) * size_t(step) + size_t(colour), adjust);
    }
  } else {
    sDPrintF("ColorHSV: illegal Kind %s\n", sBitmapKindName(kind));
  }
}
