#pragma once

#include <QColor>
#include <QPalette>

// The colour a stored colour value paints with. System colours follow the desktop's
// palette; "clNone" and "clDefault" give fallback.
QColor paintColor(quint32 value, const QPalette &palette, const QColor &fallback = QColor());
// The stored value of a colour picked on screen (always a plain RGB value).
quint32 storedColor(const QColor &color);
