/*
 * Tells the user that a data file cannot be used, naming the file and the web site, then ends the
 * program with exit status 1.
 */
#include "graphics/DataFileFailure.h"

#include "BuildSettings.h"
#include "platform/core/MessageBox.h"

#include <cstdlib>
#include <string>

void DataFileFailure(const char* fileName) {
    AfxMessageBox(std::string("Data file (") + fileName +
                  ") is not valid or corrupted, please reinstall software from the official website " +
                  VZ_WEB_SITE);
    std::exit(1);
}
