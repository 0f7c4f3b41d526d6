#pragma once

#include <QString>

#include <optional>

// Colours in the settings file are colour texts: a colour-constant name such as "clYellow",
// or "$" followed by eight hexadecimal digits in the 00BBGGRR layout ("$00E1FFFF"). The
// value is an integer in that same layout (red in the low byte).

// The colour a text names: a known constant name (any letter case), "$" or "0x" with
// hexadecimal digits, or a decimal number; nullopt for anything else.
std::optional<int> colourFromText(const QString &text);
// The text a colour is stored as: the constant's name when it has one, else "$" and eight
// upper-case hexadecimal digits.
QString colourToText(int colour);
