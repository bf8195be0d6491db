#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// What every harness shares: the input as bytes or text, a scratch file, and a check that stops
// the run like a crash so that libFuzzer keeps the input.
QByteArray BytesOf(const uint8_t* data, size_t size);
// The input read as UTF-8 (invalid sequences become U+FFFD, as a text box would show them).
QString TextOf(const uint8_t* data, size_t size);
// Writes the bytes to a file of this process in a private folder, named with the suffix, and
// returns its path. The same path is reused by every run of the process.
QString WriteScratchFile(const QByteArray& bytes, const QString& suffix);
// The private folder, also the program's home folder ($HARMOZ_HOME) for this process.
QString ScratchDir();

// A file chosen for import: opening it and reading every sheet either works or is refused with
// a message; every record row then has one cell per label. suffix tells the reader ("csv", ...).
void ReadEverySheet(const uint8_t* data, size_t size, const QString& suffix);

[[noreturn]] void FuzzFailure(const char* condition, const char* file, int line);
#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : FuzzFailure(#condition, __FILE__, __LINE__))
