#pragma once

#include "app/forms/StylePages.h"
#include "app/forms/VuForm.h"

#include <cstdint>

// One row of a page: its control, label (a slider's caption format), key,
// range or list, and width in dialog units (0: to the right edge).
struct FoRow {
    enum Kind { Check, Color, Gradient, Slider, List, Names, Edit, Gloss } kind;
    const char* label;
    const char* key;
    int32_t minv = 0, maxv = 0;
    int width = 0;
    const char* const* list = nullptr;
};

// Adds the rows in order, each in a row of its own (the gloss editor four
// row units high, the others one).
void AddRows(VuForm& page, const FoRow* rows, int count);

template <int N> void AddRows(VuForm& page, const FoRow (&rows)[N]) { AddRows(page, rows, N); }

class FoGeneral : public VuForm {
  public:
    void BuildPage() override;
};

class FoText : public VuForm {
  public:
    // Loaded fonts beyond this are not offered.
    static constexpr int kMaxFonts = 999;
    void BuildPage() override;
    void OnChange(const std::string& name, PropValue value, int user) override;

  private:
    std::vector<std::string> names_;
    std::vector<const char*> list_;
};

class FoGradient : public VuForm {
  public:
    void BuildPage() override;
    void OnChange(const std::string& name, PropValue value, int user) override;
};

// A page of one effect block whose rows follow its enable box.
class FoEffect : public VuForm {
  public:
    void OnChange(const std::string& name, PropValue value, int user) override;

  protected:
    const char* dependents = "";
};

class FoOutShad : public FoEffect {
  public:
    void BuildPage() override;
};

class FoOutGlow : public FoEffect {
  public:
    void BuildPage() override;
};

class FoInShad : public FoEffect {
  public:
    void BuildPage() override;
};

class FoInGlow : public FoEffect {
  public:
    void BuildPage() override;
};

class FoEmboss : public FoEffect {
  public:
    void BuildPage() override;
};

class FoReflect : public FoEffect {
  public:
    void BuildPage() override;
};

class FoStroke : public VuForm {
  public:
    void BuildPage() override;
    void OnChange(const std::string& name, PropValue value, int user) override;
};

class FoGlitter : public VuForm {
  public:
    void BuildPage() override;
    void OnChange(const std::string& name, PropValue value, int user) override;
};
