// Centring the cursor line (^O C) and toggling the case of the letter at the cursor (^O K).
#pragma once

void CentreLine();
void ToggleCase();
