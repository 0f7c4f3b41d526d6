#pragma once

#include <QColor>
#include <QPalette>

// The colour a stored colour value (0x00BBGGRR, as the settings keep it) paints with.
// System colours (0xFF in the top byte, their number in the low byte) follow the desktop's
// palette; "clNone" and "clDefault" give fallback.
QColor paintColor(int value, const QPalette &palette, const QColor &fallback = QColor());
// The stored value of a colour picked on screen (always a plain RGB value).
int storedColor(const QColor &color);
