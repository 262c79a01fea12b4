// keyforge --version.
#pragma once
#include <string>

// "keyforge 1.0.0", with "(commit ...)" when the tool was built from a checkout.
std::string VersionText();
