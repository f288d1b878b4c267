// The computer players' rules that are not built yet: the special cases and
// the follows by role. Each answers -1, "does not apply", so the dispatch goes
// on: a computer passes when following, and every round still ends. Each body
// is replaced when its rule is built.
#include "table/game.h"

int CGame::AI_Patch1(int*, CCard*, int) { return CT_Invalid; }
int CGame::AI_Patch2(int*, CCard*, int) { return CT_Invalid; }
int CGame::AI_Patch3(int*, CCard*, int) { return CT_Invalid; }
int CGame::AI_Patch4(int*, CCard*, int) { return CT_Invalid; }
int CGame::AI_Patch5(int*, CCard*, int) { return CT_Invalid; }
int CGame::AI_Patch6(int*, CCard*, int) { return CT_Invalid; }
int CGame::AI_Patch7(int*, CCard*, int) { return CT_Invalid; }
int CGame::AI_Patch8(int*, CCard*, int) { return CT_Invalid; }
int CGame::AI_Patch9(int*, CCard*, int) { return CT_Invalid; }
int CGame::AI_Patch10(int*, CCard*, int) { return CT_Invalid; }
int CGame::AI_Patch11(int*, CCard*, int) { return CT_Invalid; }

int CGame::AutoGetNormalCards_Gen_lord(int, int, int*, CCard*) { return CT_Invalid; }
int CGame::AutoGetNormalCards_Gen_lord_onecard(int, int, int*, CCard*, int) { return CT_Invalid; }
int CGame::AutoGetNormalCards_Gen_lord_Patch(int) { return -1; }
int CGame::AutoGetNormalCards_Gen_lord_follow_Pre(int, int, int*, CCard*) { return -1; }

int CGame::AutoGetNormalCards_Gen_next(int, int, int*, CCard*) { return CT_Invalid; }
int CGame::AutoGetNormalCards_Gen_pre(int, int, int*, CCard*) { return CT_Invalid; }
int CGame::AutoGetNormalCards_Gen_next_onecard(int, int, int*, CCard*) { return CT_Invalid; }
int CGame::AutoGetNormalCards_Gen_pre_onecard(int, int, int*, CCard*) { return CT_Invalid; }
int CGame::AutoGetNormalCards_Gen_preand_next_showhandle(int, int, int*, CCard*, int) { return CT_Invalid; }
int CGame::AutoGetNormalCards_Gen_preand_next_patch(int, int, int*, CCard*) { return CT_Invalid; }
int CGame::AutoGetNormalCards_Gen_next_follow_partner(int, int, int*, CCard*) { return -1; }
int CGame::AutoGetNormalCards_Gen_pre_follow_partner(int, int, int*, CCard*) { return -1; }
int CGame::AutoGetNormalCards_Gen_pre_Patch(int, int, int*, CCard*) { return CT_Invalid; }
int CGame::AutoGetNormalCards_Gen_next_Patch(int, int, int*, CCard*) { return CT_Invalid; }
