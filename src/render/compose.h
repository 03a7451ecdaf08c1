#pragma once
// Every named way of composing the play field's boxes from the pictures.

#include "render/drawing.h"
#include "render/field.h"
#include "render/sprites.h"

namespace render {

// The primitives. Sources are made from the 1x pictures (artSource), whose sizes tell where a
// draw takes pixels.
void pastePatch(Box& box, const Source& src, Rect s, Rect d);
void stampSprite(Box& box, ArtId mask, const Source& sprite, Rect s, Rect d);
void commitBox(Box& box);

// The play field and the scene show the backdrop, the play field's base picture.
void showBackdrop(Field& f, const Sprites& sp);

// The named compose operations; car and customer indices are 0..11.
void composeCar(Field& f, const Sprites& sp, int i, Layer layer, int px, int py, View view);
// The backdrop at (px, py) under a departing car, then its rear view drawn shrunk.
void composeDeparture(Field& f, const Sprites& sp, int i, int px, int py, double scalex,
                      double scaley, int shift);
void composeCustomer(Field& f, const Sprites& sp, int i, int sheet, int column, int row);
void drawCustomers(Field& f, const Sprites& sp, int posesheet);
void postFace(Field& f, int cust, int car);
void seatCustomer(Field& f, int cust, int car);
void drawCarHint(Field& f, const Sprites& sp, int cust, int car);
void composePoliceman(Field& f, const Sprites& sp);
void composeBus(Field& f, const Sprites& sp, BusFrame frame);
// One frame of the street traffic: the last traffic car erased, this one stamped at `dest`.
void drawStreetTraffic(Field& f, const Sprites& sp, View view, int car, Rect dest);
void paintPanel(Box& panel, const Sprites& sp, Rect source);
void resetScene(Field& f, const Sprites& sp);
void clearCustomer(Field& f, int i);

} // namespace render
