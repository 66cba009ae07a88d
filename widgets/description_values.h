// Turns the values of a window description into the widget layer's types,
// rejecting anything it does not know.
#pragma once

#include <string>

#include <toml++/toml.h>

#include "widgets/types.h"

namespace widgets {

int ReadInt(const toml::node& value);
bool ReadBool(const toml::node& value);
std::string ReadString(const toml::node& value);
// "clWhite", "clPurple", "clBlack", "clDefault" or "#RRGGBB"; 0xRRGGBB.
uint32_t ReadColor(const toml::node& value);
TFont ReadFont(const toml::node& value);
TAnchors ReadAnchors(const toml::node& value);
TBorderSpacing ReadBorderSpacing(const toml::node& value);
TAnchorSideReference ReadAnchorSideReference(const std::string& name);

}  // namespace widgets
