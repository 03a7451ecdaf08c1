#pragma once
// The one place the page makes its font renderer.

#include <memory>

#include "ui/fonts.h"

namespace web {

std::unique_ptr<ui::Fonts> makeFonts();
// Whether those fonts draw the text: false while the page has no glyphs of its own.
bool fontsDrawText();

} // namespace web
