// Deal patterns (being written).
#include "table/game.h"

int CGame::GetMustWinCard_for_type1(TSMustWinCard*) { return -1; }
int CGame::GetMustWinCard_for_type2(TSMustWinCard*) { return -1; }
int CGame::GetMustWinCard_for_type3(TSMustWinCard*) { return -1; }
int CGame::GetMustWinCard_for_type4(TSMustWinCard*) { return -1; }
int CGame::GetMustWinCard_for_type6(TSMustWinCard*) { return -1; }
int CGame::GetMustWinCard_for_type7(TSMustWinCard*) { return -1; }
int CGame::GetNormalChaCards_for_type1(TSMustWinCard*) { return -1; }
int CGame::GetNormalChaCards_for_type2(TSMustWinCard*) { return -1; }
int CGame::GetNormalChaCards_for_type3(TSMustWinCard*) { return -1; }
int CGame::GetLaiziMustWinCard_for_type1(TSMustWinCard*) { return -1; }
int CGame::GetLaiziMustWinCard_for_type2(TSMustWinCard*) { return -1; }
int CGame::GetLaiziMustWinCard_for_type3(TSMustWinCard*) { return -1; }
int CGame::GetLaiziMustWinCard_for_type4(TSMustWinCard*) { return -1; }
int CGame::GetLaiziMustWinCard_for_type5(TSMustWinCard*) { return -1; }
int CGame::GetLaiziMustWinCard_for_type6(TSMustWinCard*) { return -1; }
int CGame::GetLaiziMustWinCard_for_type7(TSMustWinCard*) { return -1; }
