#pragma once

#include <QPixmap>
#include <QSize>

// The small pictures of the chosen link in the status area: 0 a USB cable
// with no device, 1 a USB cable with a device, 7 the wireless box. Any other
// index gives an empty picture.
QPixmap LinkPicture(int index, QSize size);
