// map: a keyboard picture of one scheme.
#pragma once
#include <string>

#include "KeyforgeFiles.h"
#include "platform/module.h"

// The SVG of scheme `s` of a loaded file: every key of a full keyboard as a group
// <g class="key [bound] [preset] [chat] [twice]" data-vk="0x51"> holding its cap, its name and a
// <text class="binding KIND" data-key="..."> per binding of its virtual key (KIND: hero, item,
// remap, combo, toggle, preset, chat; "twice" when the file holds the key a second time), and
// the mouse's wheel up, middle button and wheel down as <g class="mouse" data-slot="...">.
// Labels are strings of the resource library `resources`.
std::string SchemeMapSvg(const ConfigFile& file, int s, plat::ModuleHandle resources);

// The SVG text drawn as the bytes of a PNG file through the platform's SVG renderer; false
// with `error` set when it cannot.
bool RenderSvgToPng(const std::string& svg, std::string& png, std::string& error);
