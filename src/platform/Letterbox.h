// The uniform fit of the 1280 x 720 reference screen into an output of any size: as large as
// fits, centred, the bars left black. Drawing and the pointer both go through it.
#pragma once
#include "platform/Math.h"

class Letterbox {
public:
    float scale = 1;                 // output pixels per reference pixel
    float offsetX = 0, offsetY = 0;  // output pixel of the reference screen's top left corner

    // The fit into an output of w x h pixels (sizes below 1 count as 1).
    static Letterbox Fit(int w, int h);
    // An output pixel position -> the reference screen point under it.
    Vec2 ToReference(float px, float py) const;
    // The window pixel under a pointer -> the reference screen point at that pixel's centre (so
    // the pixel just inside an edge maps inside it), for a window of winW x winH whose drawable
    // is outW x outH pixels (they differ on high-density displays).
    static Vec2 PointerToReference(int wx, int wy, int winW, int winH, int outW, int outH);
};
