// The pull-down menus.
#pragma once

// Restores the cells under an open drop-down and marks it closed; does nothing when none is open.
// Commands that draw boxes of their own while a menu may be open call it first.
void CloseDropDown();
