#pragma once
// The program's own artwork: the badge of the sign-in window and the icon of
// every window, drawn rather than shipped as image files.
#include <QIcon>
#include <QPixmap>

namespace zemra::shell {

// The round "Z" badge, size pixels square.
QPixmap badge(int size);
// The windows' icon (the badge at the usual icon sizes).
QIcon programIcon();

}  // namespace zemra::shell
