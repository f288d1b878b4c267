// `ddz --dialog NAME`: the game opened straight on the lobby with one dialog
// over it, for looking at dialogs that no button of the game opens (and for
// their offscreen screenshots). The names and their openers are one table
// (dev_dialog_table.cpp): a dialog is added with one line there.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "screens/app/game_app.h"

namespace dev_dialogs {

struct Entry {
    const char* name;
    const char* what;              // one line for the usage text
    std::function<void()> open;    // shows the dialog on the running scene
};

// The table, in the order the usage lists it.
const std::vector<Entry>& entries();
// The entry of `name`; null when there is none.
const Entry* find(const std::string& name);
// "  NAME  what" lines, one per entry.
std::string usage();

}  // namespace dev_dialogs

// The game launched as usual, then, without the splash and the loading page,
// its atlases loaded at once and the lobby opened with the dialog over it.
class DialogApp : public GameApp {
public:
    DialogApp(std::string resourceRoot, const dev_dialogs::Entry& entry);
    bool launch() override;

private:
    const dev_dialogs::Entry& entry_;
};
