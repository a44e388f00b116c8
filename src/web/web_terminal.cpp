#include "web/web_terminal.h"

#include <emscripten.h>

#include <string>

#include "dos/cp852.h"
#include "dos/keys.h"

namespace tasto {

namespace {

// How the page hands over an extended key: this plus its scan code plus 256 times the
// modifiers held (key::shiftHeld, altHeld, ctrlHeld), beyond every Unicode character
// (web/keys.js). Not the journal's extendedKeyBase of dos/exercise_record.h.
constexpr int pageExtendedKeyBase = 0x110000;

// clang-format off
EM_JS(void, webDrawRun, (int column, int row, const uint32_t* cells, int count), {
    Module.page.drawRun(column, row, HEAPU32.subarray(cells >> 2, (cells >> 2) + count));
});
// Column and row 0 hide the cursor.
EM_JS(void, webPlaceCursor, (int column, int row), {
    Module.page.placeCursor(column, row);
});
EM_JS(void, webShowNotice, (const char* text), {
    Module.page.showNotice(UTF8ToString(text));
});
EM_JS(void, webRingBell, (), {
    Module.page.ringBell();
});
// The character due as its Unicode value, or -1 for none; the spots as column, row, width
// and key, four numbers each, the key as the page hands it over.
EM_JS(void, webUseKeysFor, (bool typing, int due, const int32_t* spots, int count), {
    const numbers = HEAP32.subarray(spots >> 2, (spots >> 2) + 4 * count);
    const places = [];
    for (let i = 0; i < numbers.length; i += 4)
        places.push({column: numbers[i], row: numbers[i + 1], width: numbers[i + 2], key: numbers[i + 3]});
    Module.page.useKeysFor(typing, due < 0 ? null : String.fromCodePoint(due), places);
});
// The next key the page has, or -1.
EM_JS(int, webTakeKey, (), {
    return Module.page.takeKey();
});
// Until the page has a key, or the milliseconds have passed when they are not negative.
EM_ASYNC_JS(void, webWaitForKey, (double milliseconds), {
    await Module.page.waitForKey(milliseconds);
});
// clang-format on

// A cell as the page draws it: the glyph's Unicode value above the attribute byte.
uint32_t pageCell(const Cell& cell) {
    return static_cast<uint32_t>(cp852ToUnicode[cell.code]) << 8 | cell.attribute;
}

// The DOS codes of the keys the page has; a character CP852 lacks is dropped, as a
// terminal's would be.
void takeKeys(std::vector<uint8_t>& codes) {
    for (int key = webTakeKey(); key >= 0; key = webTakeKey()) {
        if (key >= pageExtendedKeyBase) {
            codes.push_back(key::extendedKey);
            int extended = key - pageExtendedKeyBase;
            codes.push_back(key::withModifiers(static_cast<uint8_t>(extended & 0xFF),
                                               static_cast<unsigned>(extended >> 8)));
        } else if (key > 0 && key < 32) {
            codes.push_back(static_cast<uint8_t>(key));
        } else if (auto code = unicodeToCp852(static_cast<char32_t>(key))) {
            codes.push_back(*code);
        }
    }
}

}  // namespace

void WebTerminal::present(const Frame& frame) {
    for (const CellRun& run : frame.runs) {
        run_.clear();
        for (const Cell& cell : run.cells) run_.push_back(pageCell(cell));
        webDrawRun(run.column, run.row, run_.data(), static_cast<int>(run_.size()));
    }
    if (frame.cursorShown)
        webPlaceCursor(frame.screen.cursorScreenColumn(), frame.screen.cursorScreenRow());
    else
        webPlaceCursor(0, 0);
}

void WebTerminal::showNotice(std::string_view text) {
    webShowNotice(std::string(text).c_str());
}

// At the program's end the page keeps showing its last screen under the button that starts
// it again, as a terminal keeps its last output above the prompt; only the cursor goes.
void WebTerminal::clear() {
    webPlaceCursor(0, 0);
}

void WebTerminal::ringBell() {
    webRingBell();
}

void WebTerminal::useKeysFor(const KeyUse& use) {
    std::vector<int32_t> spots;
    for (const KeySpot& spot : use.spots) {
        // A control key goes as its code, a character as its Unicode value, as keys come.
        int32_t key = spot.key < 32 ? spot.key : static_cast<int32_t>(cp852ToUnicode[spot.key]);
        spots.insert(spots.end(), {spot.column, spot.row, spot.width, key});
    }
    webUseKeysFor(use.typing, use.due ? static_cast<int>(cp852ToUnicode[*use.due]) : -1,
                  spots.data(), static_cast<int>(use.spots.size()));
}

void WebTerminal::readKeys(std::optional<Milliseconds> timeout, std::vector<uint8_t>& codes) {
    std::size_t before = codes.size();
    takeKeys(codes);
    double deadline = timeout ? emscripten_get_now() + static_cast<double>(timeout->count()) : 0;
    while (codes.size() == before) {
        double left = timeout ? deadline - emscripten_get_now() : -1;
        if (timeout && left <= 0) return;
        webWaitForKey(left);
        takeKeys(codes);
    }
}

}  // namespace tasto
