// The game logic's one umbrella header: every public logic header is reachable
// from here. Screens include only this and reach the game through the facade.
#pragma once

#include "cards/utils.h"
#include "cards/card_rules.h"
#include "cards/playing_cards.h"
#include "record/player_record.h"
#include "record/db_connection.h"
#include "table/game.h"
#include "session/ddz_project.h"
