#pragma once

#include "graphics/ReportError.h"

#include <string>
#include <vector>

// Installs a non-interactive report dialog for its lifetime: every report is
// recorded and answered with "Retry".
class ReportRecorder {
public:
    ReportRecorder();
    ~ReportRecorder();
    ReportRecorder(const ReportRecorder&) = delete;
    ReportRecorder& operator=(const ReportRecorder&) = delete;

    const std::vector<std::string>& reports() const;
    // The "Error in line: " expression of every report, in order.
    std::vector<std::string> expressions() const;

private:
    ErrorDialogFn previous_;
};
