#pragma once

#include <glm/vec2.hpp>

namespace Engine {

// An axis-aligned rectangle: a corner (x, y) and a size, as the engine's UI measures them. The
// corner is the minimum one while the size is positive; a negative size is kept as given.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(const glm::vec2& position, const glm::vec2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return Rect(xMin, yMin, xMax - xMin, yMax - yMin);
    }
    static constexpr Rect zero() { return Rect(); }

    constexpr glm::vec2 position() const { return {x, y}; }
    constexpr void      set_position(const glm::vec2& value) {
             x = value.x;
             y = value.y;
    }
    constexpr glm::vec2 size() const { return {width, height}; }
    constexpr void      set_size(const glm::vec2& value) {
             width = value.x;
             height = value.y;
    }
    constexpr glm::vec2 center() const { return {x + width / 2, y + height / 2}; }
    // Moves the rectangle so that its centre is there; the size is kept.
    constexpr void set_center(const glm::vec2& value) {
        x = value.x - width / 2;
        y = value.y - height / 2;
    }

    constexpr float     xMin() const { return width < 0 ? x + width : x; }
    constexpr float     xMax() const { return width < 0 ? x : x + width; }
    constexpr float     yMin() const { return height < 0 ? y + height : y; }
    constexpr float     yMax() const { return height < 0 ? y : y + height; }
    constexpr glm::vec2 min() const { return {xMin(), yMin()}; }
    constexpr glm::vec2 max() const { return {xMax(), yMax()}; }

    // Moving one edge keeps the opposite edge where it is.
    constexpr void set_xMin(float value) {
        const float right = x + width;
        x = value;
        width = right - value;
    }
    constexpr void set_xMax(float value) { width = value - x; }
    constexpr void set_yMin(float value) {
        const float top = y + height;
        y = value;
        height = top - value;
    }
    constexpr void set_yMax(float value) { height = value - y; }

    // Inside or on the minimum edges; the maximum edges are outside, as the engine counts them.
    constexpr bool Contains(const glm::vec2& point) const {
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    constexpr bool Overlaps(const Rect& other) const {
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() &&
               other.yMin() < yMax();
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace Engine
