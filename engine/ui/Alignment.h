#pragma once

namespace Engine {

// Where content sits inside a rectangle: text in its label, children in a layout group.
enum class Alignment {
    TopLeft,
    TopCenter,
    TopRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

// Horizontal position as a fraction of the free width: 0 left, 0.5 centre, 1 right.
inline float AlignmentX(Alignment alignment) {
    switch (alignment) {
    case Alignment::TopLeft:
    case Alignment::MiddleLeft:
    case Alignment::BottomLeft: return 0.0f;
    case Alignment::TopCenter:
    case Alignment::MiddleCenter:
    case Alignment::BottomCenter: return 0.5f;
    default: return 1.0f;
    }
}

// Vertical position as a fraction of the free height measured from the top: 0 top, 1 bottom.
inline float AlignmentFromTop(Alignment alignment) {
    switch (alignment) {
    case Alignment::TopLeft:
    case Alignment::TopCenter:
    case Alignment::TopRight: return 0.0f;
    case Alignment::MiddleLeft:
    case Alignment::MiddleCenter:
    case Alignment::MiddleRight: return 0.5f;
    default: return 1.0f;
    }
}

} // namespace Engine
