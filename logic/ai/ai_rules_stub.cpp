// The computer players' rules that are not built yet: the follows by role.
// Each answers -1, "does not apply", so the dispatch goes on: a computer
// passes when following, and every round still ends. Each body is replaced
// when its rule is built.
#include "table/game.h"

int CGame::AutoGetNormalCards_Gen_next(int, int, int*, CCard*) { return CT_Invalid; }
int CGame::AutoGetNormalCards_Gen_pre(int, int, int*, CCard*) { return CT_Invalid; }
int CGame::AutoGetNormalCards_Gen_next_onecard(int, int, int*, CCard*) { return CT_Invalid; }
int CGame::AutoGetNormalCards_Gen_pre_onecard(int, int, int*, CCard*) { return CT_Invalid; }
int CGame::AutoGetNormalCards_Gen_preand_next_showhandle(int, int, int*, CCard*, int) { return CT_Invalid; }
int CGame::AutoGetNormalCards_Gen_preand_next_patch(int, int, int*, CCard*) { return CT_Invalid; }
int CGame::AutoGetNormalCards_Gen_next_follow_partner(int, int, int*, CCard*) { return -1; }
int CGame::AutoGetNormalCards_Gen_pre_follow_partner(int, int, int*, CCard*) { return -1; }
