#pragma once

#include <QIcon>

// TRB's pictures, painted at whatever size and pixel ratio they are shown,
// so they stay sharp on every screen.
namespace Pictures {

QIcon lampOn();
QIcon lampOff();
QIcon indicator(bool lit);
QIcon slider(bool highBank);
QIcon bright();
QIcon dim();
QIcon programIcon();
// Quillmark's: a sheet of macro lines on the same tile.
QIcon editorIcon();

} // namespace Pictures
