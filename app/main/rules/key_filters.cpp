/*
 * Filters keystrokes of numeric step boxes. Each filter passes digits, Backspace and code 127. The
 * decimal filter also passes a point while the box has none. Any other key is zeroed in place, and
 * the beep is called if one is given.
 */
#include "key_filters.h"

namespace kvr {
namespace {

bool AlwaysAccepted(std::int16_t key) {
    return (key >= '0' && key <= '9') || key == kKeyBackspace || key == kKeyDeleteCode;
}

std::int16_t Drop(std::int16_t& key, const std::function<void()>& beep) {
    key = 0;
    if (beep) beep();
    return key;
}

}  // namespace

std::int16_t FilterDecimalKey(std::int16_t& key, std::string_view boxText, const std::function<void()>& beep) {
    if (AlwaysAccepted(key)) return key;
    // The whole box text is searched, so a second point is dropped wherever the caret stands.
    if (key == kKeyPoint && boxText.find('.') == std::string_view::npos) return key;
    return Drop(key, beep);
}

std::int16_t FilterIntegerKey(std::int16_t& key, const std::function<void()>& beep) {
    if (AlwaysAccepted(key)) return key;
    return Drop(key, beep);
}

}  // namespace kvr
