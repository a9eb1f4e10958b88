#include "resources/system_icons.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

namespace win16::resources {
namespace {

// The colours of the 16-colour palette that the icons use.
constexpr uint32_t black = 0xFF000000;
constexpr uint32_t white = 0xFFFFFFFF;
constexpr uint32_t red = 0xFFFF0000;
constexpr uint32_t yellow = 0xFFFFFF00;
constexpr uint32_t blue = 0xFF0000FF;
constexpr uint32_t navy = 0xFF000080;
constexpr uint32_t gray = 0xFFC0C0C0;

struct Point {
    float x, y;
};

// A 32 x 32 picture painted shape by shape. A pixel takes a shape's colour
// when the shape holds the pixel's centre, so edges stay hard.
class IconCanvas {
  public:
    using Shape = std::function<bool(float, float)>;

    void fill(const Shape& shape, uint32_t colour) {
        for (int y = 0; y < system_icon_size; ++y)
            for (int x = 0; x < system_icon_size; ++x)
                if (shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f))
                    pixels_[static_cast<size_t>(y * system_icon_size + x)] = colour;
    }

    const SystemIconPixels& pixels() const { return pixels_; }

  private:
    SystemIconPixels pixels_{};
};

IconCanvas::Shape disc(Point c, float r) {
    return [=](float x, float y) { return std::hypot(x - c.x, y - c.y) <= r; };
}

IconCanvas::Shape box(float left, float top, float right, float bottom) {
    return [=](float x, float y) { return x >= left && x < right && y >= top && y < bottom; };
}

// Points within `half` of the segment a-b: a stroke with round ends.
IconCanvas::Shape stroke(Point a, Point b, float half) {
    return [=](float x, float y) {
        float dx = b.x - a.x, dy = b.y - a.y;
        float t = ((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy);
        t = std::fmax(0.0f, std::fmin(1.0f, t));
        return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy)) <= half;
    };
}

// A polygon, by the even-odd rule.
IconCanvas::Shape polygon(std::vector<Point> points) {
    return [points = std::move(points)](float x, float y) {
        bool inside = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Point &p = points[i], &q = points[j];
            if ((p.y > y) != (q.y > y) && x < (q.x - p.x) * (y - p.y) / (q.y - p.y) + p.x)
                inside = !inside;
        }
        return inside;
    };
}

// The polygon grown by `half` on every side.
IconCanvas::Shape grown(std::vector<Point> points, float half) {
    std::vector<IconCanvas::Shape> parts{polygon(points)};
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
        parts.push_back(stroke(points[j], points[i], half));
    return [parts = std::move(parts)](float x, float y) {
        for (const auto& part : parts)
            if (part(x, y))
                return true;
        return false;
    };
}

// The band between radii `inner` and `outer` from angle `from` to `to`,
// counter-clockwise in degrees, 0 pointing right.
IconCanvas::Shape arc(Point c, float inner, float outer, float from, float to) {
    return [=](float x, float y) {
        float d = std::hypot(x - c.x, y - c.y);
        float angle = std::atan2(c.y - y, x - c.x) * 180.0f / 3.14159265f;
        return d >= inner && d <= outer && std::fmod(angle - from + 720.0f, 360.0f) <= to - from;
    };
}

// A polygon in `colour` with a black rim `rim` wide around it.
void outlined(IconCanvas& canvas, const std::vector<Point>& points, uint32_t colour,
              float rim = 1.0f) {
    canvas.fill(grown(points, rim), black);
    canvas.fill(polygon(points), colour);
}

std::vector<Point> octagon(Point c, float r) {
    std::vector<Point> points;
    for (int i = 0; i < 8; ++i) {
        float a = (22.5f + 45.0f * static_cast<float>(i)) * 3.14159265f / 180.0f;
        points.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return points;
}

// A white speech balloon with its tail to the lower left.
void balloon(IconCanvas& canvas) {
    const Point centre{16.0f, 13.5f};
    const std::vector<Point> tail{{9.0f, 21.0f}, {15.0f, 25.5f}, {4.5f, 30.0f}};
    canvas.fill(disc(centre, 13.0f), black);
    canvas.fill(grown(tail, 1.0f), black);
    canvas.fill(disc(centre, 12.0f), white);
    canvas.fill(polygon(tail), white);
}

SystemIconPixels draw_application() {
    IconCanvas canvas;
    canvas.fill(box(1, 3, 31, 29), black);
    canvas.fill(box(2, 4, 30, 9), navy);
    canvas.fill(box(2, 4, 7, 9), gray); // system-menu box
    canvas.fill(box(3, 6, 6, 7), black);
    canvas.fill(box(7, 4, 8, 9), black);
    canvas.fill(box(24, 4, 25, 9), black); // minimise and maximise boxes
    canvas.fill(box(25, 4, 30, 9), gray);
    canvas.fill(polygon({{25.5f, 7.5f}, {29.5f, 7.5f}, {27.5f, 5.0f}}), black);
    canvas.fill(box(2, 10, 30, 28), white);
    return canvas.pixels();
}

SystemIconPixels draw_hand() {
    IconCanvas canvas;
    outlined(canvas, octagon({16.0f, 16.0f}, 14.5f), red);
    canvas.fill(stroke({10.5f, 10.5f}, {21.5f, 21.5f}, 2.3f), white);
    canvas.fill(stroke({21.5f, 10.5f}, {10.5f, 21.5f}, 2.3f), white);
    return canvas.pixels();
}

SystemIconPixels draw_question() {
    IconCanvas canvas;
    balloon(canvas);
    // The hook: a thick arc over the top, then down to the stem.
    const Point centre{16.0f, 10.0f};
    const float radius = 4.5f, half = 2.0f;
    const float end = -35.0f * 3.14159265f / 180.0f;
    const Point hook_end{centre.x + radius * std::cos(end), centre.y - radius * std::sin(end)};
    canvas.fill(arc(centre, radius - half, radius + half, -35.0f, 180.0f), blue);
    canvas.fill(stroke(hook_end, {16.0f, 16.0f}, half), blue);
    canvas.fill(box(14, 16, 18, 19), blue);
    canvas.fill(box(14, 21, 18, 24), blue);
    return canvas.pixels();
}

SystemIconPixels draw_exclamation() {
    IconCanvas canvas;
    outlined(canvas, {{15.0f, 3.0f}, {17.0f, 3.0f}, {30.0f, 28.0f}, {2.0f, 28.0f}}, yellow);
    canvas.fill(polygon({{14.0f, 9.0f}, {18.0f, 9.0f}, {17.0f, 20.0f}, {15.0f, 20.0f}}), black);
    canvas.fill(box(14, 22, 18, 26), black);
    return canvas.pixels();
}

SystemIconPixels draw_asterisk() {
    IconCanvas canvas;
    balloon(canvas);
    canvas.fill(disc({16.0f, 6.5f}, 2.2f), blue);
    canvas.fill(box(12, 10, 18, 12), blue);
    canvas.fill(box(14, 10, 18, 21), blue);
    canvas.fill(box(12, 20, 20, 22), blue);
    return canvas.pixels();
}

} // namespace

const SystemIconPixels* system_icon(int id) {
    constexpr int first = 32512; // IDI_APPLICATION; then HAND, QUESTION, EXCLAMATION, ASTERISK
    static const std::array<SystemIconPixels, 5> icons{
        draw_application(), draw_hand(), draw_question(), draw_exclamation(), draw_asterisk()};
    if (id < first || id >= first + static_cast<int>(icons.size()))
        return nullptr;
    return &icons[static_cast<size_t>(id - first)];
}

} // namespace win16::resources
