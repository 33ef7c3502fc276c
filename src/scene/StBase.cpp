/*
 * Defines the application-wide statics; the document pointer starts null.
 */
#include "scene/StBase.h"

BitmapMan StBase::bitman;
KxStyleLib StBase::stlib;
KxScene* StBase::gscene = nullptr;
std::string StBase::exe_path;
