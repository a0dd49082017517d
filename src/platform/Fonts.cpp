// Locating and opening the CJK font.
#include "platform/Fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/Log.h"

namespace {

constexpr const char* kPreferredFamily = "WenQuanYi Micro Hei";
constexpr const char* kPreferredFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The best fontconfig match for `pattern`, only when it has glyphs for common Chinese.
bool Match(const char* pattern, std::string& file, int& index, std::string* family = nullptr) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return false;
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    if (!match) return false;
    bool ok = false;
    FcChar8* f = nullptr;
    FcCharSet* cs = nullptr;
    // fontconfig always answers with some font; a Latin-only one would draw boxes.
    if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch && FcPatternGetCharSet(match, FC_CHARSET, 0, &cs) == FcResultMatch &&
        FcCharSetHasChar(cs, 0x4E2D) && FcCharSetHasChar(cs, 0x6587) && IsFile(reinterpret_cast<const char*>(f))) {
        file = reinterpret_cast<const char*>(f);
        int i = 0;
        index = FcPatternGetInteger(match, FC_INDEX, 0, &i) == FcResultMatch ? i : 0;
        if (family) {
            FcChar8* fam = nullptr;
            *family = FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch ? reinterpret_cast<const char*>(fam) : "";
        }
        ok = true;
    }
    FcPatternDestroy(match);
    return ok;
}

}  // namespace

Fonts& Fonts::Instance() {
    static Fonts fonts;
    return fonts;
}

Fonts::Fonts(std::string file, int faceIndex) : file_(std::move(file)), faceIndex_(faceIndex), located_(true) {}

Fonts::~Fonts() {
    // A size that failed to open shares another size's font; close each font once.
    std::vector<TTF_Font*> closed;
    for (auto& [size, font] : sizes_)
        if (std::find(closed.begin(), closed.end(), font) == closed.end()) {
            TTF_CloseFont(font);
            closed.push_back(font);
        }
    if (ttfInitDone_) TTF_Quit();  // reference counted by SDL_ttf
}

bool Fonts::Locate(std::string& file, int& faceIndex) {
    bool ok = false;
    if (FcInit()) {
        std::string family;
        std::string pattern = std::string(kPreferredFamily) + ":lang=zh-cn";
        if (Match(pattern.c_str(), file, faceIndex, &family) && family == kPreferredFamily) ok = true;
        else ok = Match("sans:lang=zh-cn", file, faceIndex);
        // Nothing else here keeps fontconfig objects; releasing its configuration now means
        // none of it outlives the search.
        FcFini();
    }
    if (!ok && IsFile(kPreferredFile)) {
        file = kPreferredFile;
        faceIndex = 0;
        ok = true;
    }
    return ok;
}

void Fonts::Open() {
    tried_ = true;
    if (!located_) {
        located_ = true;
        if (!Locate(file_, faceIndex_)) {
            file_.clear();
            Log::Write("font: no font with Chinese glyphs found (install fonts-wqy-microhei); text is not drawn");
            return;
        }
    }
    // SDL_ttf counts its users, so this instance holds one reference of its own.
    if (TTF_Init() != 0) {
        Log::Write(std::string("font: SDL_ttf cannot start: ") + TTF_GetError() + "; text is not drawn");
        return;
    }
    ttfInitDone_ = true;
    TTF_Font* probe = IsFile(file_) ? TTF_OpenFontIndex(file_.c_str(), 24, faceIndex_) : nullptr;
    if (!probe) {
        Log::Write("font: " + (file_.empty() ? std::string("(none)") : file_) + " cannot be opened" +
                   (IsFile(file_) ? std::string(": ") + TTF_GetError() : std::string()) + "; text is not drawn");
        return;
    }
    sizes_[24] = probe;
    ok_ = true;
}

bool Fonts::Available() {
    if (!tried_) Open();
    return ok_;
}

TTF_Font* Fonts::Get(int pixelSize) {
    if (!Available()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (auto it = sizes_.find(pixelSize); it != sizes_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(file_.c_str(), pixelSize, faceIndex_);
    if (!f) {
        Log::Write("font: " + file_ + " at " + std::to_string(pixelSize) + " px: " + TTF_GetError());
        f = sizes_.begin()->second;  // some size beats no text; logged once because it is now cached
    }
    sizes_[pixelSize] = f;
    return f;
}
