/*
 * Centres the window by halving screen and window sizes separately, then lifts it 100 twips.
 */
#include "start_position.h"

namespace kvr {

TwipPoint StartPosition(int screenWidth, int screenHeight, int windowWidth, int windowHeight) {
    return {screenWidth / 2 - windowWidth / 2, screenHeight / 2 - windowHeight / 2 - 100};
}

}  // namespace kvr
