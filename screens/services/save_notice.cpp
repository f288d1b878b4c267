/*
 * Reports changes in whether progress is being saved by comparing the session's state with one
 * remembered flag, which Tell updates before the toast and Reset sets back.
 */
#include "screens/services/save_notice.h"

#include "screens/services/host_bridge.h"
#include "screens/services/words.h"
#include "services/log.h"
#include "session/ddz_project.h"

namespace {
constexpr const char* kTag = "SaveNotice";
// What the player was last told: saving works until they are told otherwise.
bool s_toldSaving = true;
}  // namespace

namespace save_notice {

void Tell() {
    const int state = ddzProject::manager_GetSaveState();
    if (state == DDZ_FAIL) return;
    // A state other than 1 and DDZ_FAIL counts as saving that does not work.
    const bool saving = state == 1;
    if (saving == s_toldSaving) return;
    s_toldSaving = saving;
    eng::logf(eng::LogPriority::Warn, kTag, "saving %s (%d saves failed)", saving ? "works again" : "does not work",
              ddzProject::manager_GetFailedSaveCount());
    CallShowToast(YInternationWords::getTips(saving ? "saveok" : "savefail"));
}

void Reset() { s_toldSaving = true; }

}  // namespace save_notice
