// The pull-down menus.
#include "ui/menus.h"

// No drop-down is ever open yet.
void CloseDropDown() {}
