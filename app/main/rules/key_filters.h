#pragma once

// The key filters of the step boxes. A key is the toolkit's key character code; a filter
// that drops a key sets it to 0 and beeps, so the box never receives it.

#include <cstdint>
#include <functional>
#include <string_view>

namespace kvr {

inline constexpr std::int16_t kKeyBackspace = 8;
inline constexpr std::int16_t kKeyEnter = 13;
inline constexpr std::int16_t kKeyPoint = 46;
inline constexpr std::int16_t kKeyDeleteCode = 127;

// Digits, Backspace, the code 127, and one point in the whole box.
std::int16_t FilterDecimalKey(std::int16_t& key, std::string_view boxText, const std::function<void()>& beep);

// Digits, Backspace and the code 127.
std::int16_t FilterIntegerKey(std::int16_t& key, const std::function<void()>& beep);

}  // namespace kvr
