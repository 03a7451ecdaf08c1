#pragma once
// The play field's boxes and the names a compose operation is given: which layer a car is
// composed over, which way it faces, which frame of the bus shows. The operations live in
// render/compose.h, so the rules can name a draw without being able to make one; only the
// rounding of a scaled size, which the street traffic shares with its draw, is declared here.

#include <array>

#include "render/box.h"
#include "render/sprites.h"

namespace render {

inline constexpr Rect kTrafficRegion{255, 230, 385, 250};

// The boxes of the play field that pictures are composed into.
struct Field {
    Box playField; // the play field: the backdrop plus the street-traffic frame; its base
                   // picture is the backdrop
    Box scene;     // the scene buffer, never shown: its drawn image is the scene
    std::array<Box, kCars> cars;
    std::array<Box, kCustomers> customers;
    Box bus;
    Box policeman;
    // Where the scene and the play field's drawn image differ from the backdrop: only there
    // does a traffic frame have anything to erase.
    Rect sceneDirty;
    Rect fieldDirty;
};

enum class Layer { backdrop, scene };
enum class View { left, right, up, down };
enum class BusFrame { a, b };

// Sizes of scaled draws are whole pixels, rounded to the nearest (a half to even).
int scaled(double factor, int size);

} // namespace render
