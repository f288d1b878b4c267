// The gift-pack offers: each shows one pack as a full picture with an animated
// buy button under it and a close button on it. Festival (goods 9), limited
// time (goods 8) and new player (goods 7) ask for their purchase on the buy
// button's release; the casual-play pack asks for nothing. While the build's
// purchase switch (HttpData::getIsShowBuy) is off, the three purchase offers
// ask for their pack at once and show nothing. No screen of the game opens
// them.
//
// All four name their layer "giftlayer" and their background "giftbg"; the
// purchase completion finds an open offer by those names, calls the shared
// callback and removes the layer. An offer stays open -- and its Show builds
// no second copy -- until its layer goes. Main thread.
#pragma once

#include "screens/dialogs/dialog.h"

namespace gift_offer {
constexpr const char* kLayer = "giftlayer";
constexpr const char* kBackground = "giftbg";
}  // namespace gift_offer

class FestivalGift : public Dialog {
public:
    static bool isOpen;
    static constexpr int kGoods = 9;
    static void Show(Callback callback);
    static eng::Vec2 middlePos(float x, float y);

protected:
    ~FestivalGift() override;
};

class TimelimitGift : public Dialog {
public:
    static bool isOpen;
    static constexpr int kGoods = 8;
    static void Show(Callback callback);
    static eng::Vec2 middlePos(float x, float y);

protected:
    ~TimelimitGift() override;
};

class NewHandGift : public Dialog {
public:
    static bool isOpen;
    static constexpr int kGoods = 7;
    static void Show(Callback callback);
    static eng::Vec2 middlePos(float x, float y);

protected:
    ~NewHandGift() override;
};

// Requests nothing: its buy button only answers the touch.
class CasualPlayGift : public Dialog {
public:
    static bool isOpen;
    static void Show(Callback callback);

protected:
    ~CasualPlayGift() override;
};
