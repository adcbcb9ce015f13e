#include "environment/RunLog.h"

#include "platform/Clock.h"
#include "platform/UserInterface.h"

namespace environment {
namespace {

std::string& labelShown() {
    static std::string label;
    return label;
}

} // namespace

void ZapisLabel(const std::string& str) {
    labelShown() = str;
    platform::ui().stepLabel(str);
}

const std::string& labelOfTheStep() {
    return labelShown();
}

void ZapisMemo30(const std::string& str) {
    platform::ui().runLogLine(str);
}

// A text with line breaks (a message box's "\r") goes in as lines of its own, the first with the time.
void ZapisMemo3(const std::string& str) {
    std::string line = platform::formatTime(platform::now()) + ": ";
    for (size_t i = 0; i < str.size(); ++i) {
        if (str[i] != '\r' && str[i] != '\n') {
            line += str[i];
            continue;
        }
        if (str[i] == '\r' && i + 1 < str.size() && str[i + 1] == '\n') {
            ++i;
        }
        platform::ui().runLogLine(line);
        line.clear();
    }
    platform::ui().runLogLine(line);
}

} // namespace environment
