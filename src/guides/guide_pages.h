#pragma once
// The fixed pages of the Uvod box: what the tutor is and offers, and how to sit, strike
// and look while typing.

namespace tasto {

// The two about pages, one after the other; Enter turns each.
void showAboutPages();
// The one instructions page, until Enter.
void showInstructions();

}  // namespace tasto
