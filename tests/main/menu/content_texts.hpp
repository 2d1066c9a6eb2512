#pragma once
// The content tool's wording in place of the test archives' "EN <id>"
// texts, for tests that look at a screen as a player reads it.

// Both text tables of the running application made anew from the
// translators' file; the current language stays.
void UseContentTexts();
