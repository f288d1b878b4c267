// Tells the player, with the host's toast, when their progress stops being
// saved (the record could not be loaded or written) and again when it is
// saved once more: one toast per change, however often it is asked.
#pragma once

namespace save_notice {

// Compares whether saving works now (ddzProject::manager_GetSaveState) with
// what the player was last told and shows the toast of a change. Before the
// logic is initialised it tells nothing.
void Tell();
// Forgets what was told: the next Tell starts from "saving works", as at
// launch.
void Reset();

}  // namespace save_notice
