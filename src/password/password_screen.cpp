#include "password/password_screen.h"

#include <string_view>

#include "password/password_file.h"
#include "password/password_gate.h"
#include "screen/screenkit.h"

namespace tasto {

namespace {

// What the screen says in one of its two flows. Both entry prompts of a flow are of one
// length, so that the two entries begin in the same column.
struct FlowTexts {
    TextView state;
    TextView question;
    TextView firstEntry;
    TextView secondEntry;
    TextView entriesDiffer;
    TextView entriesAgree;
};

constexpr FlowTexts replacingFlow = {
    "   Lozinka je trenutno postavljena."_cp,
    "   Da li želite postaviti NOVU lozinku? [D/N] "_cp,
    "   NOVA lozinka               : "_cp,
    "   Ponovo unesite NOVU lozinku: "_cp,
    "Ne poklapaju se. Lozinka NIJE promijenjena."_cp,
    "Lozinka je promijenjena."_cp,
};

constexpr FlowTexts firstPasswordFlow = {
    "   Lozinka trenutno NIJE postavljena."_cp,
    "   Da li želite postaviti lozinku? [D/N] "_cp,
    "   Lozinka               : "_cp,
    "   Ponovo unesite lozinku: "_cp,
    "Ne poklapaju se. Lozinka i dalje NIJE postavljena."_cp,
    "Lozinka je postavljena."_cp,
};

static_assert(replacingFlow.firstEntry.size() == replacingFlow.secondEntry.size());
static_assert(firstPasswordFlow.firstEntry.size() == firstPasswordFlow.secondEntry.size());

void drawPasswordScreen() {
    drawScreenOutline(""_cp);
    writeMenuItem(3, 3, "Lozinka:"_cp);
    writeAtLeft(5, "   Ovdje možete postaviti/promijeniti lozinku. Ako lozinka postoji,"_cp);
    writeAtLeft(6, "   program će pitati za nju svaki put kad se pokrene."_cp);
    writeAtLeft(8, "   Samo onaj tko zna lozinku može koristiti program."_cp);
    writeAtLeft(10, "   Lozinka može imati do 12 slova/brojki engleske abecede."_cp);
    writeAtLeft(11, "   Razlikuju se mala i velika slova !!!"_cp);
}

// The refusal and the confirmation look alike: blinking on red, then the scheme again.
void showResult(TextView message) {
    setBackground(colour::red);
    useBlinkingTextColour();
    writeCentred(23, message);
    useSchemeBackground();
    useTextColour();
}

}  // namespace

void showPasswordScreen() {
    const FlowTexts& flow = runState().password.isSet ? replacingFlow : firstPasswordFlow;
    drawPasswordScreen();
    useAccentColour();
    writeAtLeft(15, flow.state);
    useTextColour();
    writeAtLeft(17, flow.question);
    bool wanted = askYesNo(yesNoSpots(3, 17, flow.question));
    writeText(wanted ? "Da"_cp : "Ne"_cp);

    if (wanted) {
        writeAtLeft(19, flow.firstEntry);
        Text first = readMaskedLine(255);
        if (first.empty()) {
            errorSignal();
            return;
        }
        writeAtLeft(20, flow.secondEntry);
        Text second = readMaskedLine(255);
        if (first != second) {
            showResult(flow.entriesDiffer);
        } else {
            // Said only once it is true: a failed write ends the program with its report.
            writePasswordFile(consoleFiles(), first);
            runState().password.isSet = true;
            showResult(flow.entriesAgree);
        }
    }

    constexpr TextView foot = "< Enter - kraj >"_cp;
    useAccentColour();
    writeCentred(25, foot);
    useTextColour();
    parkCursor();
    waitForEnter(footSpots(foot));
    useSchemeBackground();
    useTextColour();
}

}  // namespace tasto
