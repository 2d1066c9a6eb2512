// Least form until the drawing toolkit lands.
#include "base/draw/sprite_handler.hpp"

void sSpriteHandler::DrawSprite(int, float, float, float, float) {}

void sSpriteHandler::Flush(bool) {}
