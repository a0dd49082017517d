// Text fields.
#include "platform/Text.h"

#include "platform/Registry.h"

// Hands each field of a text to a visitor under its key. The two alignments travel as words and
// are parsed back afterwards, so a visitor may either read or replace them.
REGISTER_BEHAVIOUR(Text);

void Text::VisitFields(FieldVisitor& v) {
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("color", color);
    std::string a = align == Align::Left ? "left" : align == Align::Center ? "center" : "right";
    v.Field("align", a);
    // An unknown word falls back to Left, and for valign below to Middle.
    align = a == "center" ? Align::Center : a == "right" ? Align::Right : Align::Left;
    std::string va = valign == VAlign::Top ? "top" : valign == VAlign::Middle ? "middle" : "bottom";
    v.Field("valign", va);
    valign = va == "top" ? VAlign::Top : va == "bottom" ? VAlign::Bottom : VAlign::Middle;
    v.Field("richText", richText);
    v.Field("wrap", wrap);
    v.Field("lineSpacing", lineSpacing);
    v.Field("shadow", shadow);
    v.Field("outline", outline);
    v.Field("raycastTarget", raycastTarget);
    v.Field("order", order);
}
