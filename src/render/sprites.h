#pragma once
// The pictures the game draws from, held read-only for the program's lifetime.

#include <array>

#include "render/bitmap.h"

namespace render {

inline constexpr int kCars = 12;
inline constexpr int kCustomers = kCars; // one customer for each car

// Sizes of the sprite boxes, which the layout places and the compose recipes cut by.
inline constexpr int kSideWidth = 117; // a car facing sideways
inline constexpr int kUpWidth = 63;    // a car turned up the road
inline constexpr int kCarHeight = 40;
inline constexpr int kCustomerWidth = 48, kCustomerHeight = 123;
inline constexpr int kPolicemanWidth = 22, kPolicemanHeight = 57;
inline constexpr int kBusWidth = 142, kBusHeight = 67;

struct Sprites {
    Bitmap backdrop;                          // 640 x 480, the play field's base picture
    std::array<Bitmap, kCars> left;           // 117 x 40, facing left
    std::array<Bitmap, kCars> right;          // 117 x 40, facing right
    std::array<Bitmap, kCars> up;             // 61 x 40, seen from behind
    std::array<Bitmap, kCars> down;           // 61 x 40, seen from the front
    Bitmap mskleft, mskright, mskup, mskdown; // one silhouette per view, shared by all cars
    Bitmap pose1, mskpose1;                   // 287 x 247, two rows of six customers
    Bitmap pose2, mskpose2;                   // the same customers, agitated
    Bitmap main, mskmain;                     // 221 x 260, the policeman and two bus frames
    Bitmap icon;                              // 32 x 32
};

} // namespace render
