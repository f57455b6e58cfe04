/*
 * Keeps an image as one byte per pixel, each byte a palette index, in rows from the top down, and
 * draws onto it with clipped rectangles, lines, ellipses, polygons, thick strokes, copies and
 * outlines. Every shape tests each candidate pixel by its centre (x + 0.5, y + 0.5) and writes
 * through Set, which drops pixels off the canvas, so callers may draw partly outside. Text goes
 * through the rasterizer's coverage image, cut at a threshold. BmpFile lays out the bytes of a BMP
 * file, and EncodeBmp turns the canvas into an 8-bit, bottom-up file with the sample palette as
 * its colour table.
 */
#include "Canvas.h"

#include "platform/text/TextRasterizer.h"

#include <algorithm>
#include <cmath>

namespace sample
{

// Width is cast to size_t before the multiply, so the pixel count is computed in size_t and not in
// int; every pixel starts as the fill index, which defaults to kTransparent.
Canvas::Canvas(int width, int height, int fill)
    : m_nWidth(width), m_nHeight(height), m_Pixels(static_cast<size_t>(width) * height, static_cast<uint8_t>(fill))
{
}

void Canvas::Fill(int index)
{
    // The index is truncated to a byte, as in every write to m_Pixels.
    std::fill(m_Pixels.begin(), m_Pixels.end(), static_cast<uint8_t>(index));
}

void Canvas::FillRect(int x, int y, int w, int h, int index)
{
    // Both loops are clamped to the canvas, so a rectangle partly outside is cut and one with zero
    // or negative size draws nothing. For example, x = -2 and w = 5 on a canvas 10 wide fills only
    // columns 0 to 2.
    for (int yy = std::max(y, 0); yy < std::min(y + h, m_nHeight); ++yy)
    {
        for (int xx = std::max(x, 0); xx < std::min(x + w, m_nWidth); ++xx)
        {
            m_Pixels[Offset(xx, yy)] = static_cast<uint8_t>(index);
        }
    }
}

void Canvas::Frame(int x, int y, int w, int h, int index)
{
    // Four one-pixel strips: top, bottom, left and right. The corners are written twice, which
    // does no harm, and h of 1 puts the top and bottom strips on the same row.
    FillRect(x, y, w, 1, index);
    FillRect(x, y + h - 1, w, 1, index);
    FillRect(x, y, 1, h, index);
    FillRect(x + w - 1, y, 1, h, index);
}

void Canvas::Line(int x0, int y0, int x1, int y1, int index)
{
    // Integer line stepping for every direction. dy is kept negative, so error = dx + dy weighs
    // the two axes against each other. Tracing (0,0) to (3,1): dx 3, dy -1, error 2, and the
    // pixels drawn are (0,0), (1,0), (2,1), (3,1).
    int dx = std::abs(x1 - x0);
    int dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1;
    int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    while (true)
    {
        Set(x0, y0, index);
        if (x0 == x1 && y0 == y1)
        {
            break;
        }
        // Both tests can pass in one pass of the loop, which gives a diagonal step. The loop ends
        // only when the exact end point is reached, and Set drops any pixels off the canvas.
        int twice = 2 * error;
        if (twice >= dy)
        {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx)
        {
            error += dx;
            y0 += sy;
        }
    }
}

void Canvas::FillEllipse(double cx, double cy, double rx, double ry, int index)
{
    // A zero or negative radius would make the divisions below meaningless, so nothing is drawn.
    if (rx <= 0 || ry <= 0)
    {
        return;
    }
    // The bounding box is rounded outward, so every pixel whose centre could lie inside gets
    // tested.
    int x0 = static_cast<int>(std::floor(cx - rx));
    int x1 = static_cast<int>(std::ceil(cx + rx));
    int y0 = static_cast<int>(std::floor(cy - ry));
    int y1 = static_cast<int>(std::ceil(cy + ry));
    for (int y = y0; y <= y1; ++y)
    {
        for (int x = x0; x <= x1; ++x)
        {
            // Pixel centres are scaled to the unit circle. For cx = cy = 2 and r = 1, pixel (1,1)
            // gives u = v = -0.5 and is filled, pixel (3,2) gives u = 1.5 and is not, so exactly
            // the 2x2 block at 1..2 is drawn.
            double u = (x + 0.5 - cx) / rx;
            double v = (y + 0.5 - cy) / ry;
            if (u * u + v * v <= 1.0)
            {
                Set(x, y, index);
            }
        }
    }
}

void Canvas::RingEllipse(double cx, double cy, double rx, double ry, double thickness, int index)
{
    // The box is one pixel wider than the outer ellipse on every side.
    int x0 = static_cast<int>(std::floor(cx - rx - 1));
    int x1 = static_cast<int>(std::ceil(cx + rx + 1));
    int y0 = static_cast<int>(std::floor(cy - ry - 1));
    int y1 = static_cast<int>(std::ceil(cy + ry + 1));
    for (int y = y0; y <= y1; ++y)
    {
        for (int x = x0; x <= x1; ++x)
        {
            double u = (x + 0.5 - cx) / rx;
            double v = (y + 0.5 - cy) / ry;
            double outer = u * u + v * v;
            // The inner radii are kept at 0.01 or more, so a thickness equal to or larger than the
            // radius does not divide by zero or by a negative number. The ring then becomes almost
            // a full disc.
            double ui = (x + 0.5 - cx) / std::max(rx - thickness, 0.01);
            double vi = (y + 0.5 - cy) / std::max(ry - thickness, 0.01);
            // A pixel is drawn when its centre lies inside the outer ellipse and outside the inner
            // one.
            if (outer <= 1.0 && ui * ui + vi * vi > 1.0)
            {
                Set(x, y, index);
            }
        }
    }
}

void Canvas::FillPolygon(const std::vector<Point>& points, int index)
{
    if (points.size() < 3)
    {
        return;
    }
    double top = points[0].y;
    double bottom = points[0].y;
    for (const Point& p : points)
    {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // One scan line for each pixel row the polygon's vertical extent can touch. Each is sampled at
    // the row's centre sy.
    for (int y = static_cast<int>(std::floor(top)); y <= static_cast<int>(std::ceil(bottom)); ++y)
    {
        double sy = y + 0.5;
        std::vector<double> crossings;
        for (size_t i = 0; i < points.size(); ++i)
        {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            // Half-open test: an edge counts when sy lies in [lower y, upper y). Horizontal edges
            // never count, and a vertex shared by two edges is counted once. The closing edge from
            // the last point back to the first is included through the modulo.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
            {
                crossings.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
        }
        // Sorted crossings pair up as enter and leave under the even-odd rule. An odd crossing
        // left over at the end is ignored by the i + 1 bound.
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
        {
            // Fills the pixels whose centres lie in [crossings[i], crossings[i + 1]). With
            // crossings 1.2 and 4.0, x runs from ceil(0.7) = 1 up to 3, because 4.5 < 4.0 fails.
            for (int x = static_cast<int>(std::ceil(crossings[i] - 0.5)); x + 0.5 < crossings[i + 1]; ++x)
            {
                Set(x, y, index);
            }
        }
    }
}

void Canvas::Stroke(double x0, double y0, double x1, double y1, double width, int index)
{
    // The box is the segment's bounding box grown by the half-width r.
    double r = width / 2;
    int left = static_cast<int>(std::floor(std::min(x0, x1) - r));
    int right = static_cast<int>(std::ceil(std::max(x0, x1) + r));
    int top = static_cast<int>(std::floor(std::min(y0, y1) - r));
    int bottom = static_cast<int>(std::ceil(std::max(y0, y1) + r));
    double dx = x1 - x0;
    double dy = y1 - y0;
    double length2 = dx * dx + dy * dy;
    for (int y = top; y <= bottom; ++y)
    {
        for (int x = left; x <= right; ++x)
        {
            double px = x + 0.5 - x0;
            double py = y + 0.5 - y0;
            // t is the projection of the pixel centre onto the segment, clamped to 0..1, so ex, ey
            // is the offset to the nearest point on the segment. The ends therefore come out
            // round. When both points are the same, length2 is 0 and the shape is a disc around
            // (x0, y0).
            double t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0.0;
            double ex = px - t * dx;
            double ey = py - t * dy;
            if (ex * ex + ey * ey <= r * r)
            {
                Set(x, y, index);
            }
        }
    }
}

void Canvas::Paint(int x, int y, int w, int h, const std::function<int(int x, int y)>& paint)
{
    // Clipped like FillRect, so paint is called only for pixels on the canvas, row by row, and its
    // result is truncated to a byte.
    for (int yy = std::max(y, 0); yy < std::min(y + h, m_nHeight); ++yy)
    {
        for (int xx = std::max(x, 0); xx < std::min(x + w, m_nWidth); ++xx)
        {
            m_Pixels[Offset(xx, yy)] = static_cast<uint8_t>(paint(xx, yy));
        }
    }
}

void Canvas::Blit(const Canvas& source, int sx, int sy, int w, int h, int x, int y, bool key)
{
    for (int j = 0; j < h; ++j)
    {
        for (int i = 0; i < w; ++i)
        {
            // Source pixels outside the source canvas are skipped; destination clipping is left to
            // Set.
            if (!source.Inside(sx + i, sy + j))
            {
                continue;
            }
            int value = source.Get(sx + i, sy + j);
            // With key off, transparent pixels are copied as well and overwrite what lies beneath.
            if (!key || value != kTransparent)
            {
                Set(x + i, y + j, value);
            }
        }
    }
}

Canvas Canvas::MirroredLeftRight() const
{
    // The new canvas starts transparent, and the loop writes every pixel of it.
    Canvas mirrored(m_nWidth, m_nHeight);
    for (int y = 0; y < m_nHeight; ++y)
    {
        for (int x = 0; x < m_nWidth; ++x)
        {
            mirrored.Set(m_nWidth - 1 - x, y, Get(x, y));
        }
    }
    return mirrored;
}

void Canvas::Outline(int index)
{
    // Neighbours are read from a snapshot, so pixels coloured in this pass do not count as drawn.
    // The result is a ring one pixel wide, not a flood.
    std::vector<uint8_t> before = m_Pixels;
    // Positions off the canvas count as not drawn.
    auto drawn = [&](int x, int y) { return Inside(x, y) && before[Offset(x, y)] != kTransparent; };
    for (int y = 0; y < m_nHeight; ++y)
    {
        for (int x = 0; x < m_nWidth; ++x)
        {
            if (before[Offset(x, y)] == kTransparent &&
                (drawn(x - 1, y) || drawn(x + 1, y) || drawn(x, y - 1) || drawn(x, y + 1)))
            {
                m_Pixels[Offset(x, y)] = static_cast<uint8_t>(index);
            }
        }
    }
}

int Canvas::Text(platform::TextRasterizer& fonts, std::string_view cp932, int pixelSize, int x, int y, int colour,
                 int threshold)
{
    // Pixels whose coverage is at or above the threshold take the colour; lower coverage leaves
    // the canvas untouched, so there is no blending.
    platform::TextImage image = fonts.Render(cp932, pixelSize);
    for (int j = 0; j < image.m_nHeight; ++j)
    {
        for (int i = 0; i < image.m_nWidth; ++i)
        {
            if (image.At(i, j) >= threshold)
            {
                Set(x + i, y + j, colour);
            }
        }
    }
    // The width of the rendered line is returned even when no pixel passes the threshold.
    return image.m_nWidth;
}

int Canvas::OutlinedText(platform::TextRasterizer& fonts, std::string_view cp932, int pixelSize, int x, int y,
                         int colour, int outline, int threshold)
{
    platform::TextImage image = fonts.Render(cp932, pixelSize);
    // The glyphs are drawn into a transparent scratch canvas with a one-pixel border on every
    // side, so the outline around strokes at the image's edge is not cut off.
    Canvas ink(image.m_nWidth + 2, image.m_nHeight + 2);
    for (int j = 0; j < image.m_nHeight; ++j)
    {
        for (int i = 0; i < image.m_nWidth; ++i)
        {
            if (image.At(i, j) >= threshold)
            {
                ink.Set(i + 1, j + 1, colour);
            }
        }
    }
    ink.Outline(outline);
    // Blitting at (x - 1, y - 1) undoes the border, so the glyphs land where Text would put them.
    // The key leaves the scratch canvas's empty pixels out.
    Blit(ink, x - 1, y - 1);
    return image.m_nWidth;
}

int Canvas::TextWidth(platform::TextRasterizer& fonts, std::string_view cp932, int pixelSize)
{
    // The whole line is rendered just to read its width.
    return fonts.Render(cp932, pixelSize).m_nWidth;
}

std::vector<uint8_t> BmpFile(int width, int height, int bits, uint32_t compression, std::span<const Rgb> table,
                             std::span<const uint8_t> pixelData)
{
    // A 14-byte file header, a 40-byte info header, then 4 bytes for each colour. With 256 colours
    // the pixels start at 14 + 40 + 1024 = 1078.
    const uint32_t pixelOffset = 14 + 40 + static_cast<uint32_t>(table.size()) * 4;
    const uint32_t imageSize = static_cast<uint32_t>(pixelData.size());
    std::vector<uint8_t> bytes;
    bytes.reserve(pixelOffset + imageSize);
    // Multi-byte fields are written little-endian, low byte first.
    auto u16 = [&](uint32_t v)
    {
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<uint8_t>(v >> 8 & 0xFF));
    };
    auto u32 = [&](uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    bytes.push_back('B');
    bytes.push_back('M');
    u32(pixelOffset + imageSize);
    u32(0);
    u32(pixelOffset);
    u32(40);
    u32(static_cast<uint32_t>(width));
    // A positive height is how BMP marks rows stored bottom-up.
    u32(static_cast<uint32_t>(height));
    u16(1);
    u16(static_cast<uint32_t>(bits));
    u32(compression);
    u32(imageSize);
    // 2835 pixels per metre, which is about 72 dpi, horizontally and vertically.
    u32(2835);
    u32(2835);
    u32(static_cast<uint32_t>(table.size()));
    // Zero important colours, which in BMP means all of them.
    u32(0);
    for (const Rgb& c : table)
    {
        // Colour table entries are stored as blue, green, red and a zero byte.
        bytes.insert(bytes.end(), {c.b, c.g, c.r, 0});
    }
    bytes.insert(bytes.end(), pixelData.begin(), pixelData.end());
    return bytes;
}

std::vector<uint8_t> EncodeBmp(const Canvas& canvas)
{
    // Each BMP row must be padded to a multiple of 4 bytes. For example, width 10 gives a stride
    // of 12 and two zero bytes per row.
    const uint32_t stride = (static_cast<uint32_t>(canvas.Width()) + 3) & ~3u;
    std::vector<uint8_t> pixels;
    pixels.reserve(stride * static_cast<uint32_t>(canvas.Height()));
    // The canvas is stored top-down and the file bottom-up, so rows are copied from the last to
    // the first.
    for (int y = canvas.Height() - 1; y >= 0; --y)
    {
        auto row = canvas.Pixels().begin() + static_cast<std::ptrdiff_t>(y) * canvas.Width();
        pixels.insert(pixels.end(), row, row + canvas.Width());
        pixels.insert(pixels.end(), stride - static_cast<uint32_t>(canvas.Width()), 0);
    }
    return BmpFile(canvas.Width(), canvas.Height(), 8, 0, SamplePalette(), pixels);
}

} // namespace sample
