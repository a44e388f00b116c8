#pragma once
// The terminal of the browser edition: the page's grid of 80x25 text cells, and the keys of
// the page's key events. The changed cells of each frame go to the page as runs of
// characters with their DOS attributes; keys come from it as DOS codes, except typed
// characters, which come as Unicode and become CP852 here, as in the terminal edition.
// Waiting for a key suspends the program until the page has one, so an idle page does no
// work. The page scales the grid to its window, so the display always has the screen's
// size.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "dos/devices.h"

namespace tasto {

class WebTerminal final : public Terminal {
public:
    TerminalSize size() override { return {}; }
    bool takeChange() override { return false; }
    void present(const Frame& frame) override;
    void showNotice(std::string_view text) override;
    void clear() override;
    void ringBell() override;
    void readKeys(std::optional<Milliseconds> timeout, std::vector<uint8_t>& codes) override;
    // Outside typing the page leaves Tab to the browser, to move between its buttons, and
    // takes a tap on a spot as its key; in typing it warns before the tab closes, and says
    // the character due when asked.
    void useKeysFor(const KeyUse& use) override;

private:
    // The cells of one run, as the page takes them.
    std::vector<uint32_t> run_;
};

}  // namespace tasto
