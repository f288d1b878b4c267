#include "screens/services/char_map_text.h"

namespace screens {

std::string CharMapNumber(int value, int firstCharacter) {
    if (value >= 0) return std::to_string(value);
    // Digits of the magnitude, taken in 64 bits so INT_MIN has one.
    std::string digits = std::to_string(-static_cast<long long>(value));
    return (firstCharacter == '.' ? "." : "-") + digits;
}

}  // namespace screens
