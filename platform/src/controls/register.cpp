// Registration of the standard control classes and their script steps.
#include "../services.h"

void registerControlClasses() {}
void registerControlSteps() {}
