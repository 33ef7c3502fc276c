#pragma once

// While one lives, a painter on a PDF writer reports at its end that the
// document could not be completed (after ending it), as a paint engine
// that fails does.
class PdfEndFailure {
  public:
    PdfEndFailure();
    ~PdfEndFailure();
    PdfEndFailure(const PdfEndFailure&) = delete;
    PdfEndFailure& operator=(const PdfEndFailure&) = delete;
};
