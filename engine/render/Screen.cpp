/*
 * Holds the size in two file-local variables, so SetSize changes what all later Width and Height
 * calls return.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

namespace {
int width = Screen::DEFAULT_WIDTH;
int height = Screen::DEFAULT_HEIGHT;
}  // namespace

int Screen::Width() {
  return width;
}
int Screen::Height() {
  return height;
}

void Screen::SetSize(int w, int h) {
  width = std::max(1, w);
  height = std::max(1, h);
}

}  // namespace engine
