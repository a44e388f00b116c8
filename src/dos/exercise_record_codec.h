#pragma once
// A finished exercise's record as bytes, for handing it from the program to a journal
// that runs apart from it (the page's journal module): every field of the record, in its
// order, as little-endian integers and length-prefixed byte strings. Both sides are
// compiled from this one file, so the bytes need no version of their own.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "dos/exercise_record.h"

namespace tasto {

std::vector<uint8_t> encodeExerciseRecord(const ExerciseRecord& exercise);

// Nullopt for bytes that encodeExerciseRecord did not make: short, too long, or a kind
// out of range.
std::optional<ExerciseRecord> decodeExerciseRecord(std::span<const uint8_t> bytes);

}  // namespace tasto
