// Numbers for character-map labels. A map draws only the characters it has
// cells for; the maps whose first character is '.' draw the minus sign in the
// '.' cell and the plus sign in the '/' cell.
#pragma once

#include <string>

namespace screens {

// "%d" of the value, with the minus written as the map's own minus glyph: '.'
// for a map that begins at '.', '-' for any other map (drawn blank by a map
// without it, so the digits still show).
std::string CharMapNumber(int value, int firstCharacter);

}  // namespace screens
