// The diagnostic log: lines reach the file and the capture, and a big file is moved aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Log.h"

namespace fs = std::filesystem;

TEST(Log, LinesReachTheFileAndABigFileIsMovedAside) {
    // The process id in the name keeps test processes running at once out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("tower-log-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string file = (dir / "tower.log").string();
    // The temporary stream closes at the end of this statement, so the oversized file is complete
    // on disk before the log opens it.
    std::ofstream(file) << std::string(Log::kMaxFileBytes + 10, 'x');
    Log::SetEcho(false);
    // Drops lines captured earlier in this process; the exact comparison below expects just one.
    Log::TakeCaptured();
    Log::OpenFile(file);
    Log::Write("保存成功：MainData");
    Log::CloseFile();
    EXPECT_EQ(Log::TakeCaptured(), std::vector<std::string>{"保存成功：MainData"});
    std::stringstream now;
    now << std::ifstream(file).rdbuf();
    EXPECT_EQ(now.str(), "保存成功：MainData\n");
    EXPECT_EQ(fs::file_size(file + ".1"), Log::kMaxFileBytes + 10);
    fs::remove_all(dir);
}
