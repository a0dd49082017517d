// The CJK font for all text: located through fontconfig, opened once per pixel size and kept.
#pragma once
#include <map>
#include <string>

typedef struct _TTF_Font TTF_Font;

class Fonts {
public:
    // The font of the machine, located on first use.
    static Fonts& Instance();
    // Locates the font of the machine when first used.
    Fonts() = default;
    // Uses this file and face and no other (a missing file means no font).
    Fonts(std::string file, int faceIndex);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // False when no usable font exists; the reason is logged once.
    bool Available();
    // The font at this pixel height (clamped to 1..512), or null when there is none.
    TTF_Font* Get(int pixelSize);
    // The file in use, once located (empty when none was found).
    const std::string& File() const { return file_; }

    // A font for Chinese text on this machine: WenQuanYi Micro Hei when it is there, else the
    // fontconfig match for sans:lang=zh-cn that really covers Chinese. False when none exists.
    static bool Locate(std::string& file, int& faceIndex);

private:
    void Open();

    std::string file_;
    int faceIndex_ = 0;
    bool located_ = false;  // a file was given or the machine was searched
    bool tried_ = false;    // Open ran
    bool ok_ = false;
    bool ttfInitDone_ = false;
    std::map<int, TTF_Font*> sizes_;
};
