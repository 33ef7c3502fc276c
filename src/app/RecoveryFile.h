#pragma once

#include <string>

// The open document, when it is modified, written to a new project file in
// the "Recovered" folder of the user's data folder, named by the time
// ("Recovered 2026-12-15 15-42-01.vumo", with " (2)" and so on when that
// name is taken: an earlier recovery file is never replaced). Shows
// nothing: the answer is the text that names the file or tells why it
// could not be written; empty when the document is not modified. The
// failure report's rescue.
std::string WriteRecoveryFile();
