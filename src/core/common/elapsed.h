#pragma once

#include <QString>

// The elapsed-time text of an operation: prefix + "59 ms" up to 1000 ms, above that
// prefix + "1.005 sec".
inline QString elapsedText(const QString &prefix, qint64 milliseconds)
{
    if (milliseconds <= 1000)
        return prefix + QString::number(milliseconds) + QStringLiteral(" ms");
    return prefix + QString::number(milliseconds / 1000) + QLatin1Char('.') +
           QStringLiteral("%1").arg(milliseconds % 1000, 3, 10, QLatin1Char('0')) + QStringLiteral(" sec");
}
