#pragma once

#include <cstddef>
#include <cstdint>

namespace txdtest {

// The fuzz targets, shared by the fuzzers and the regression test that
// replays their saved inputs. A broken rule aborts.

// Lists arbitrary bytes as a dictionary and decodes and encodes every listed
// texture both ways.
void ExerciseDictionary(const uint8_t* data, size_t size);

// Builds a PC texture record of any format from the bytes, then lists,
// decodes and encodes it as ExerciseDictionary does.
void ExercisePcTexture(const uint8_t* data, size_t size);

// Reads NUL-separated bytes as Texpeek's arguments.
void ExerciseCommandLine(const uint8_t* data, size_t size);

// Turns a texture name and mask from the bytes into export file names.
void ExerciseFileNames(const uint8_t* data, size_t size);

// Encodes a small picture built from the bytes in every export format and
// reads the lossless ones back.
void ExerciseImageWriters(const uint8_t* data, size_t size);

}  // namespace txdtest
