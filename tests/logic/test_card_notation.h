// Card texts for the logic's test suites.
//
// A card is written as its value ("3".."10", "J", "Q", "K", "A", "2", "sj",
// "bj") followed by its colour: s, h, c, d, or * for a wild card written as
// the value it stands for (colour 5). Without a colour a card is a spade.
// "0" is an emptied slot, "m101"/"m1001" are markers and "#<int>" any value.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cards/card_rules.h"

inline std::vector<CCard> ParseCards(const std::string& text) {
    std::vector<CCard> cards;
    std::istringstream in(text);
    std::string tok;
    while (in >> tok) {
        CCard c{CC_Spade, 0};
        std::string v = tok;
        const char last = tok.back();
        if (tok.size() > 1 && (last == 's' || last == 'h' || last == 'c' || last == 'd' || last == '*') &&
            tok != "sj" && tok != "bj") {
            v = tok.substr(0, tok.size() - 1);
            c.color = last == 's' ? CC_Spade : last == 'h' ? CC_Heart : last == 'c' ? CC_Club
                    : last == 'd' ? CC_Diamond : CC_Wild;
        }
        if (v == "J") c.value = CV_J;
        else if (v == "Q") c.value = CV_Q;
        else if (v == "K") c.value = CV_K;
        else if (v == "A") c.value = CV_A;
        else if (v == "2") c.value = CV_Two;
        else if (v == "sj" || v == "bj") {
            c.value = v == "sj" ? CV_SmallJoker : CV_BigJoker;
            if (c.color != CC_Wild) c.color = CC_Joker;
        } else if (v[0] == 'm' || v[0] == '#') c.value = std::atoi(v.c_str() + 1);
        else c.value = std::atoi(v.c_str());
        cards.push_back(c);
    }
    return cards;
}

inline std::string ShowCards(const CCard* cards, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        const CCard c = cards[i];
        if (!s.empty()) s += ' ';
        switch (c.value) {
            case CV_J: s += "J"; break;
            case CV_Q: s += "Q"; break;
            case CV_K: s += "K"; break;
            case CV_A: s += "A"; break;
            case CV_Two: s += "2"; break;
            case CV_SmallJoker: s += "sj"; break;
            case CV_BigJoker: s += "bj"; break;
            case CV_MarkScratch:
            case CV_MarkUsed: s += "m" + std::to_string(c.value); break;
            default: s += std::to_string(c.value); break;
        }
        switch (c.color) {
            case CC_Spade: if (c.value >= CV_Min && c.value <= CV_Two) s += 's'; break;
            case CC_Heart: s += 'h'; break;
            case CC_Club: s += 'c'; break;
            case CC_Diamond: s += 'd'; break;
            case CC_Joker: break;
            case CC_Wild: s += '*'; break;
            default: s += "?" + std::to_string(c.color); break;
        }
    }
    return s;
}
