// Two labels in Portuguese or English, by the device language.
#pragma once

#include <string>

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace vd {

class LanguageController : public Behaviour {
    VD_COMPONENT(LanguageController)
  public:
    std::string PTtext1, PTtext2;
    std::string ENtext1, ENtext2;
    Ref<Text> text1, text2;

    void Start() override;
};

}  // namespace vd
