#pragma once
// The play field's boxes and every named way of composing them from the pictures.

#include <array>

#include "render/box.h"
#include "render/sprites.h"

namespace render {

inline constexpr int kCustomers = 12;
inline constexpr Rect kTrafficRegion{255, 230, 385, 250};
inline constexpr int kFieldW = 640, kFieldH = 480;

// The boxes of the play field that pictures are composed into.
struct Field {
    Box picmain;     // the play field: the backdrop plus the street-traffic frame
    Box picbkground; // the scene buffer, never shown: its base picture is the scene
    std::array<Box, kCars> piccar;
    std::array<Box, kCustomers> piccust;
    Box picbus;
    Box picpolice;
    // Where the scene and the play field's drawn image differ from the backdrop: only there
    // does a traffic frame have anything to erase.
    Rect sceneDirty;
    Rect fieldDirty;
};

enum class Layer { backdrop, scene };
enum class View { left, right, up, down };
enum class BusFrame { a, b };

// The primitives.
void pastepatch(Box& box, const Bitmap& src, Rect s, Rect d);
void stampsprite(Box& box, const Bitmap& mask, const Bitmap& sprite, Rect s, Rect d);
void commitbox(Box& box);

// The named compose operations; car and customer indices are 0..11.
void composecar(Field& f, const Sprites& sp, int i, Layer layer, int px, int py, View view);
// Step 1 of a rear-view compose from the backdrop at (px, py), then the car drawn shrunk.
void composedepart(Field& f, const Sprites& sp, int i, int px, int py, double scalex, double scaley,
                   int shift);
void composecust(Field& f, const Sprites& sp, int i, int sheet, int column, int row);
void drawcustomers(Field& f, const Sprites& sp, int posesheet);
void postface(Field& f, int cust, int car);
void seatcust(Field& f, int cust, int car);
void drawcarhint(Field& f, const Sprites& sp, int cust, int car);
void composepolice(Field& f, const Sprites& sp);
void composebus(Field& f, const Sprites& sp, BusFrame frame);
void drawtraffic(Field& f, const Sprites& sp, View view, int trafpic, Rect dest);
void paintpanel(Box& panel, const Sprites& sp, Rect source);
void resetscene(Field& f, const Sprites& sp);
void clearcust(Field& f, int i);
void framecar(Field& f, int i);
void unframecars(Field& f);

// The picture a layer holds.
const Bitmap& layerPicture(const Field& f, Layer layer);

} // namespace render
