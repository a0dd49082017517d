// Image fields.
#include "platform/Image.h"

#include "platform/Registry.h"
#include "platform/Resources.h"

// Exposes the fields to visitors and lets code swap the picture.
REGISTER_BEHAVIOUR(Image);

void Image::VisitFields(FieldVisitor& v) {
    v.Field("picture", picture);
    v.Field("color", color);
    v.Field("color2", color2);
    v.Field("radius", radius);
    v.Field("border", border);
    v.Field("borderColor", borderColor);
    v.Field("fillAmount", fillAmount);
    v.Field("preserveAspect", preserveAspect);
    v.Field("raycastTarget", raycastTarget);
    v.Field("frame", frame);
}

void Image::SetPicture(std::shared_ptr<Picture> p) {
    // The path must be read before the move below empties `p`; a null picture clears both path and
    // asset.
    picture.path = p ? p->path() : "";
    picture.asset = std::move(p);
}
