// Loaders of prepared deal texts.
#include "table/deal_texts.h"

#include "table/game.h"

int CardNumtoString(const int8_t*, int, char*, std::size_t) { return -1; }

int CGame::TestPreserShuffleCards(const char*, const char*, const char*, const char*) { return -1; }
int CGame::TestPreserShuffleCards2(const char*, const char*, const char*, const char*) { return -1; }
int CGame::TestPreserShuffleCards3(char*, const char*, std::size_t) { return -1; }
int CGame::CardStringtoNum(const char*) { return 0; }
int CGame::TestDebugShuffleCards() { return -1; }
