/*
 * Copies the five quoting and trimming switches from the application settings into a WriteOptions
 * value, one read per switch.
 */
#include "writersettings.h"

#include "appsettings.h"

WriteOptions writeOptionsFrom(const AppSettings &settings)
{
    WriteOptions options;
    options.trim = settings.boolValue(Key::trim);
    options.dq = settings.boolValue(Key::DQ);
    options.dqan = settings.boolValue(Key::DQAN);
    options.dqa = settings.boolValue(Key::DQA);
    options.dqEmptyCells = settings.boolValue(Key::lDQEmptyCells);
    return options;
}
