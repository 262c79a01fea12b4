// Texts of the settings windows, by string identifier, through the language service.
#pragma once
#include <string>

std::u16string LoadUiString(unsigned id);
