// UTF-8 checks for text that comes from outside.
#pragma once
#include <string>
#include <string_view>

namespace dravine {

// Strict: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes);
// Invalid sequences become U+FFFD.
std::string replaceInvalidUtf8(std::string_view bytes);
// The first `count` characters (code points), invalid sequences replaced first.
std::string firstCharacters(std::string_view bytes, std::size_t count);

} // namespace dravine
