#pragma once

#include "scene/FtLib.h"
#include "support/MessageBoxRecorder.h"
#include "support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The font and shapes libraries of the program folder, loaded by the
// program's own start-up; a file it cannot use ends the test program.
class StartUpData : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        ReportRecorder reports;
        MessageBoxRecorder boxes;
        FtLib::InitFt(VZ_PROGRAM_DIR);
        startReports_ = reports.reports();
        startBoxes_ = boxes.texts();
    }
    static void TearDownTestSuite() { FtLib::FreeFt(); }

    static inline std::vector<std::string> startReports_;
    static inline std::vector<std::string> startBoxes_;
};
