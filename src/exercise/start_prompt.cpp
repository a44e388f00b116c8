#include "exercise/start_prompt.h"

#include "screen/screenkit.h"

namespace tasto {

void drawStartPrompt(const StartPrompt& prompt, TextView heading) {
    drawScreenOutline(prompt.footer, heading);
    writeAtLeft(prompt.row, prompt.line);
}

bool waitForStart(const StartPrompt& prompt) {
    parkCursor();
    return waitForKeyIn({key::escape, key::space}, footSpots(prompt.footer)) == key::space;
}

}  // namespace tasto
