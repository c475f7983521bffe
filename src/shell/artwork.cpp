/*
 * Draws the round lettered badge on a transparent pixmap and builds the window icon from that
 * badge at five sizes.
 */
#include "shell/artwork.h"

#include <QFont>
#include <QPainter>

namespace zemra::shell {

QPixmap badge(int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(0x2F, 0x55, 0x8C));
  p.setPen(Qt::NoPen);
  // Integer division: a 16-pixel badge has no margin and a 64-pixel one has a 3-pixel margin.
  const int margin = size / 20;
  const QRect disc(margin, margin, size - 2 * margin, size - 2 * margin);
  p.drawEllipse(disc);
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(size / 2);
  p.setFont(f);
  p.drawText(disc, Qt::AlignCenter, QStringLiteral("Z"));
  return pm;
}

QIcon programIcon() {
  QIcon icon;
  for (int s : {16, 24, 32, 48, 64}) icon.addPixmap(badge(s));
  return icon;
}

}  // namespace zemra::shell
