// A line or block of text with <color=...> mark-up, laid out in its rect; on an object without a
// rect, a world text centred on its object and drawn among the map's sprites.
#pragma once
#include <string>

#include "platform/Behaviour.h"
#include "platform/Math.h"

class Text : public Behaviour {
    TOWER_BEHAVIOUR(Text)
public:
    enum class Align { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };
    std::string text;
    int fontSize = 24;
    Color color{1, 1, 1, 1};
    Align align = Align::Left;
    VAlign valign = VAlign::Middle;
    bool richText = true;           // <color=...> mark-up
    bool wrap = true;
    float lineSpacing = 1.15f;
    Color shadow{0, 0, 0, 0};       // drop shadow colour; alpha 0 = none
    float outline = 0;              // a ring of the shadow colour this wide (reference pixels) round the glyphs
    bool raycastTarget = false;
    int order = 0;                  // a world text's place among the sprites (as SpriteRenderer::order)
    void VisitFields(FieldVisitor& v) override;
    void SetText(std::string t) { text = std::move(t); }
};
