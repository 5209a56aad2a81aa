#pragma once

// Where the main window first stands: centred on the screen, 100 twips above the middle. All
// sizes in twips; the window's size is its outer size.

namespace kvr {

struct TwipPoint {
    int left = 0;
    int top = 0;
};

TwipPoint StartPosition(int screenWidth, int screenHeight, int windowWidth, int windowHeight);

}  // namespace kvr
