#pragma once

#include <QString>

// The program's version as the window shows it and as files it writes name it.
inline QString programVersion()
{
    return QStringLiteral("3.0.0 rc4");
}
// The program's name with its version ("TabvoU 3.0.0 rc4").
inline QString programNameAndVersion()
{
    return QStringLiteral("TabvoU ") + programVersion();
}
