// A picture: one or more frames of the same size, as loaded from the content.
#pragma once
#include <string>
#include <vector>

struct SDL_Surface;

class Picture {
public:
    explicit Picture(std::string path) : path_(std::move(path)) {}
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    const std::string& path() const { return path_; }
    int width() const;
    int height() const;
    size_t FrameCount() const { return frames_.size(); }
    SDL_Surface* Frame(size_t i) const { return frames_.empty() ? nullptr : frames_[i % frames_.size()]; }
    void AddFrame(SDL_Surface* s) { frames_.push_back(s); }

private:
    std::string path_;
    std::vector<SDL_Surface*> frames_;
};
