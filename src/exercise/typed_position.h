#pragma once
// One position of a typing exercise, the rule the character drill and the sentence
// exercise share.

#include <cstdint>

#include "exercise/error_tally.h"
#include "exercise/saturating_count.h"
#include "exercise/typing_figures.h"
#include "screen/screenkit.h"

namespace tasto {

// Reads keys until the expected one comes and echoes it. Every other key is charged to
// the expected character, counted (up to the largest count, 32767) and answered by the
// error signal; Escape counts as a
// wrong key like any other and then ends the position. `showPointer` runs before every
// read; every key read goes into the exercise's figures for the journal. Returns the last
// key read: the expected one, or Escape.
template <class ShowPointer>
uint8_t typeExpected(uint8_t expected, int16_t& errorCount, TypingFigures& figures,
                     ShowPointer showPointer) {
    for (;;) {
        showPointer();
        uint8_t code = readTypedKey(expected);
        figures.keyRead(expected, code, arrivalOfLastKey());
        if (code == expected) {
            writeChar(code);
            return code;
        }
        recordError(expected);
        countOneMore(errorCount);
        errorSignal();
        if (code == key::escape) return code;
    }
}

}  // namespace tasto
