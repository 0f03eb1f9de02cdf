// The title box shown once at start-up, until a key is pressed.
#pragma once

#include <array>
#include <cstdint>
#include <string>

constexpr int kCreditLines = 7;
constexpr uint8_t kCreditScramble = 11;  // added to every byte above 64 of a credit line

// The credit lines as the program keeps them.
const std::array<std::string, kCreditLines>& ScrambledCredits();
std::string UnscrambleCredit(const std::string& scrambled);

// Clears the screen with the cursor hidden, shows the box with the product name, the version
// and the credit lines, waits for one key (it does nothing else) and clears the screen again.
void ShowTitleBox();
