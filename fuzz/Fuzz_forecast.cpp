// Fuzzes `tower forecast`: the bytes of a request read and answered as the command does.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/ForecastCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ostringstream out;
    std::string error;
    (void)ForecastCommand::Run(std::string(reinterpret_cast<const char*>(data), size), out, error);
    return 0;
}
