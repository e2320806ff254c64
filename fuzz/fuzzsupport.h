#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What the fuzz targets share: a scratch folder that lives as long as the
// process, and a check that stops the run so libFuzzer keeps the input.

// A fresh file path in the scratch folder; the folder is made on first use.
QString scratchPath(const QString &name);
// Writes the bytes as the whole file, replacing what was there.
void writeScratch(const QString &path, const QByteArray &bytes);
// The fuzz input as bytes, without copying them.
inline QByteArray inputBytes(const uint8_t *data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}

[[noreturn]] void propertyFailed(const char *condition, const char *file, int line, const QString &detail);

// Aborts with the condition and what was being checked when a property does
// not hold, so libFuzzer saves the input as a crash.
#define FUZZ_CHECK(condition, detail)                                                                                 \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            propertyFailed(#condition, __FILE__, __LINE__, (detail));                                                 \
    } while (false)

// Exactly 16 characters, each 0 or 1: the only data bits a frame may carry.
bool isSixteenBits(const QString &text);
