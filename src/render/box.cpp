#include "render/box.h"

#include <cstring>

namespace render {

Box makeBox(int left, int top, int width, int height, Rgb back) {
    Box b;
    b.left = left;
    b.top = top;
    b.width = width;
    b.height = height;
    b.back = back;
    b.image = Bitmap(width, height, back);
    return b;
}

void resizeBox(Box& b, int width, int height) {
    b.width = width;
    b.height = height;
    b.image.resize(width, height, b.back);
}

void setBase(Box& b, const Bitmap& pic) {
    b.base = pic;
    if (b.image.width() == pic.width() && b.image.height() == pic.height()) {
        std::memcpy(b.image.data(), pic.data(),
                    static_cast<size_t>(pic.width()) * pic.height() * 3);
        return;
    }
    b.image.fill(b.back);
    draw(b.image, {0, 0, pic.width(), pic.height()}, pic, {0, 0, pic.width(), pic.height()},
         Rop::copy);
}

} // namespace render
