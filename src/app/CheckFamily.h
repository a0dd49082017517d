// One family of `tower check`'s rules: it is shown each template and each floor as loaded, then
// the content as a whole, and reports what it finds. A family keeps only what its own
// cross-file rules need between the calls.
#pragma once
#include "app/CheckFindings.h"
#include "app/CheckedFiles.h"
#include "app/CheckedFloor.h"
#include "app/CheckedTemplate.h"

class CheckFamily {
public:
    virtual ~CheckFamily() = default;
    virtual void Template(const CheckedTemplate&, CheckFindings&) {}
    virtual void Floor(const CheckedFloor&, CheckFindings&) {}
    // After every template and floor: rules between floors and over the other files.
    virtual void Content(const CheckedFiles&, CheckFindings&) {}
};
