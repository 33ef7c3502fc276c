#pragma once

// Shows that an essential data file ("ires.dat", "stdfs.dat", "outf.dat")
// cannot be used, naming the maker's web site, and ends the program with a
// non-zero exit code.
[[noreturn]] void DataFileFailure(const char* fileName);
