#include "scene/StBase.h"

BitmapMan StBase::bitman;
KxScene* StBase::gscene = nullptr;
std::string StBase::exe_path;
