// The gadget font of the painted gadgets' captions.
#include "gadgets/gadgets.h"

HFONT createGadgetFont() {
    return CreateFont(12, 0, 0, 0, 500, 0, 0, 0, 0, 0, 0, PROOF_QUALITY, 0, "Arial");
}
