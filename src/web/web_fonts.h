#pragma once
// The one place the page makes its font renderer.

#include <memory>

#include "ui/fonts.h"

namespace web {

std::unique_ptr<ui::Fonts> makeFonts();

} // namespace web
