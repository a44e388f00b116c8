#include "screen/terminal_rules.h"

#include <string>

#include "dos/key_path.h"
#include "dos/keys.h"
#include "dos/program_end.h"

namespace tasto {

namespace {

constexpr uint8_t ctrlC = 3;
// A shell's status for a program that Ctrl+C stopped: 128 and the interrupt's number.
constexpr int interruptedExitCode = 130;

std::string noticeFor(TerminalSize size) {
    return "TASTO treba prozor od barem 80x25 znakova; ovaj ima " + std::to_string(size.columns) +
           'x' + std::to_string(size.rows) + '.';
}

}  // namespace

TerminalRules::TerminalRules(Terminal& terminal, const TextScreen& screen)
    : terminal_(terminal), screen_(screen) {
    fit();
}

// Measures the terminal; either way the next frame paints every cell.
void TerminalRules::fit() {
    size_ = terminal_.size();
    tooSmall_ = size_.columns < TextScreen::columns || size_.rows < TextScreen::rows;
    noticeDue_ = tooSmall_;
    frames_.repaint();
}

TASTO_KEY_PATH void TerminalRules::present() {
    if (terminal_.takeChange()) fit();
    if (tooSmall_) {
        if (noticeDue_) terminal_.showNotice(noticeFor(size_));
        noticeDue_ = false;
        return;
    }
    terminal_.present(frames_.next(screen_, (size_.columns - TextScreen::columns) / 2,
                                   (size_.rows - TextScreen::rows) / 2, cursorShown_));
}

TASTO_KEY_PATH bool TerminalRules::waitForKey(std::optional<Milliseconds> timeout) {
    while (!keyReady()) {
        readKeys(timeout);
        if (timeout) break;
    }
    return keyReady();
}

TASTO_KEY_PATH uint8_t TerminalRules::takeKey() {
    arrivalOfKeyTaken_ = arrivals_[nextKey_];
    uint8_t code = keys_[nextKey_++];
    if (nextKey_ == keys_.size()) {
        keys_.clear();
        arrivals_.clear();
        nextKey_ = 0;
    }
    return code;
}

void TerminalRules::takeWaitingKeys() {
    for (std::size_t taken = keys_.size();; taken = keys_.size()) {
        readKeys(Milliseconds(0));
        if (keys_.size() == taken) return;
    }
}

void TerminalRules::clearTerminal() {
    terminal_.clear();
    if (tooSmall_) return;
    frames_.shows(screen_);
}

TASTO_KEY_PATH void TerminalRules::readKeys(std::optional<Milliseconds> timeout) {
    std::size_t first = keys_.size();
    terminal_.readKeys(timeout, keys_);
    // One at a time: the growth is the vector's own code, the rest of a push inline.
    std::optional<Milliseconds> arrival = terminal_.arrivalOfKeysRead();
    while (arrivals_.size() < keys_.size()) arrivals_.push_back(arrival);
    if (terminal_.takeChange()) {
        fit();
        present();
    }
    for (std::size_t i = first; i < keys_.size(); ++i) {
        // Ctrl+Break of the DOS console: the program ends, keys typed before it unread.
        if (keys_[i] == ctrlC && !scanCodeNext_) throw ProgramEnd{interruptedExitCode, {}};
        scanCodeNext_ = !scanCodeNext_ && keys_[i] == key::extendedKey;
    }
}

}  // namespace tasto
