/*
 * Replaces QPainter::end. It still ends the painter through Qt's own function, but returns false
 * for a PDF writer while a PdfEndFailure object lives.
 */
#include "PdfEndFailure.h"

#include <QPainter>
#include <QPdfWriter>

#include <dlfcn.h>

namespace {

bool g_failing = false;

} // namespace

PdfEndFailure::PdfEndFailure() {
    g_failing = true;
}

PdfEndFailure::~PdfEndFailure() {
    g_failing = false;
}

// Stands in front of Qt's own, which it calls.
bool QPainter::end() {
    using End = bool (*)(QPainter*);
    // This is looked up once, and RTLD_NEXT skips this definition to find Qt's own.
    static const auto qtEnd = reinterpret_cast<End>(dlsym(RTLD_NEXT, "_ZN8QPainter3endEv"));
    const bool pdf = dynamic_cast<QPdfWriter*>(device()) != nullptr;
    const bool ended = qtEnd(this);
    return ended && !(g_failing && pdf);
}
