#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/request_context.h"

namespace kestrune {

// The values of Kestrune_AD.d_type.
enum AdType { kPictureAd = 0, kFlashAd = 1, kTextAd = 2 };

// Whether the call code can name a file in the scripts' folder, and nothing outside it.
bool IsUsableAdCode(std::string_view code);

// Writes js/ad/CODE.js for every advertisement, and returns the codes for which that failed. The
// script of a deleted or renamed advertisement stays, since a template may still include it.
std::vector<std::string> WriteAdScripts(RequestContext& ctx);

}  // namespace kestrune
