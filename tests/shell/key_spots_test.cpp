// The places of the screen that the terminal is told stand for keys: each covers what
// names its key on the screen as shown, and none is told while an exercise is typed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/cp852.h"
#include "support/session.h"

namespace tasto::test {
namespace {

std::string keyName(uint8_t key) {
    if (key == 13) return "Enter";
    if (key == 27) return "Escape";
    if (key == 32) return "Space";
    return std::string(1, static_cast<char>(key));
}

std::string trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "key: the text under the spot" for each spot of the wait the screen is at.
std::vector<std::string> spotsShown(const Session& run) {
    std::vector<std::string> shown;
    for (const KeySpot& spot : run.keyUses().back().spots)
        shown.push_back(keyName(spot.key) + ": " +
                        trimmed(run.text(spot.column, spot.row, spot.width)));
    return shown;
}

TEST(KeySpots, EachMenuLineStandsForItsHighlightedKeyAcrossItsBox) {
    Session run = Session::fresh();
    run.keys("\r");
    ASSERT_TRUE(run.atMainMenu());
    const KeyUse& use = run.keyUses().back();
    EXPECT_FALSE(use.typing);
    ASSERT_EQ(use.spots.size(), 22u);
    for (const KeySpot& spot : use.spots) {
        std::string text = trimmed(run.text(spot.column, spot.row, spot.width));
        EXPECT_EQ(text.substr(0, 5), "► " + keyName(spot.key)) << text;
        // Inside the box: its frame stands just outside the spot on both sides.
        EXPECT_EQ(run.text(spot.column - 1, spot.row, 1), "║") << text;
        EXPECT_EQ(run.text(spot.column + spot.width, spot.row, 1), "║") << text;
    }
    EXPECT_EQ(spotsShown(run)[0], "A: ► A što je uopće \"TASTO\" ?");
}

TEST(KeySpots, PagesTellThePartsOfTheirFootThatNameAKey) {
    struct Case {
        const char* keys;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"", {"Enter: < Enter - nastavak >", "Escape: < ESC - izlaz >"}},
        {"\ra", {"Enter: < Enter - slijedeća stranica >"}},
        {"\rp", {"Enter: < Enter - kraj >"}},
        {"\rt", {"Enter: < Enter - kraj >"}},
        {"\rs", {"Space: < SPACE - početak vježbe >", "Escape: < ESC - izlaz >"}},
        {"\rg", {"Escape: < ESC - izlaz >"}},
        {"\rk", {"Space: < Space - početak mjerenja >"}},
        {"\r1",
         {"Escape: < ESC - izlaz >", "0: ► 0. Fraza : a k l s č", "1: ► 1. Fraza : a g h l č",
          "2: ► 2. Fraza : a d g i j", "3: ► 3. Fraza : g h i s č",
          "4: ► 4. Fraza : a d f g h i j k s"}},
        {"\ri", {"Enter: < Pritisnite bilo koju tipku za izlaz>"}},
        {"\rs \x1b", {"D: [D", "N: N]"}},
        {"\rl", {"D: [D", "N: N]"}},
    };
    for (const Case& c : cases) {
        Session run = Session::fresh();
        run.keys(c.keys);
        EXPECT_EQ(spotsShown(run), c.shown) << c.keys;
    }
}

TEST(KeySpots, NoneWhileAnExerciseIsTyped) {
    Session run = Session::fresh();
    run.keys("\rs ");
    EXPECT_TRUE(run.keyUses().back().typing);
    EXPECT_TRUE(run.keyUses().back().spots.empty());
    // Escape ends the line, and No to the question goes back to the menu.
    run.keys("\x1bn");
    EXPECT_TRUE(run.atMainMenu());
    EXPECT_EQ(run.keyUses().back().spots.size(), 22u);
}

}  // namespace
}  // namespace tasto::test
