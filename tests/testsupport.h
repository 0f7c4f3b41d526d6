#pragma once

#include <QString>

// Path of a fixture file in tests/data.
inline QString testData(const QString &name)
{
    return QStringLiteral(TABVOU_TEST_DATA) + QLatin1Char('/') + name;
}
