// A picture, or a drawn shape (flat or rounded, with border and vertical gradient) when there is none.
#pragma once
#include <memory>

#include "platform/AssetRef.h"
#include "platform/Behaviour.h"
#include "platform/Math.h"

class Image : public Behaviour {
    TOWER_BEHAVIOUR(Image)
public:
    PictureRef picture;
    Color color{1, 1, 1, 1};        // tint of the picture, or the fill of the shape
    Color color2{0, 0, 0, 0};       // bottom colour of a vertical gradient; alpha 0 = flat
    float radius = 0;               // corner radius in reference pixels
    float border = 0;               // border width in reference pixels
    Color borderColor{0, 0, 0, 0};
    float fillAmount = 1;           // horizontal fill from the left, 0..1
    bool preserveAspect = false;    // fit the picture inside the rect
    bool raycastTarget = true;      // takes presses (and so keeps them off the map)
    int frame = 0;                  // frame of a multi-frame picture
    void VisitFields(FieldVisitor& v) override;
    void SetPicture(std::shared_ptr<Picture> p);
};
