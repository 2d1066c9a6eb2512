// Least form until the painter lands: no fonts.
#include "base/sys/gdi_painter.hpp"

sGdiPainter* sGdi = nullptr;

void sGdiPainter::Init() {}
void sGdiPainter::Exit() {}
