// Cards from a short text, shared by the session, facade and computer-player
// tests: values "3".."10", "J", "Q", "K", "A", "2", the small joker "s" or
// "N" and the big joker "B" or "M", separated by spaces or commas. Equal
// values take the colours 0, 1, 2, 3 in turn; jokers have colour 4.
#pragma once

#include <string>
#include <vector>

#include "cards/card_rules.h"

namespace card_text {

inline int CardValue(const std::string& token) {
    if (token == "J") return 11;
    if (token == "Q") return 12;
    if (token == "K") return 13;
    if (token == "A") return 14;
    if (token == "2") return 15;
    if (token == "s" || token == "N") return 16;
    if (token == "B" || token == "M") return 17;
    return std::stoi(token);
}

inline std::vector<CCard> Cards(const std::string& text) {
    std::vector<CCard> out;
    int used[18] = {};
    std::string token;
    auto flush = [&] {
        if (token.empty()) return;
        const int value = CardValue(token);
        out.push_back(CCard{value >= 16 ? 4 : used[value]++ % 4, value});
        token.clear();
    };
    for (const char c : text) {
        if (c == ' ' || c == ',') flush();
        else token += c;
    }
    flush();
    return out;
}

// The same cards (colour and value) in the same order.
inline bool SameCards(const std::vector<CCard>& a, const std::vector<CCard>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].color != b[i].color || a[i].value != b[i].value) return false;
    }
    return true;
}

}  // namespace card_text
