// The end-of-round dialog: a picture and two buttons, "Играть еще раз" and
// "Закончить". It has no code of its own: its description gives each button
// a modal result, and showing it modally returns the one pressed.
#pragma once

#include "widgets/widgets.h"

namespace unit_end_game_splash {

using namespace widgets;

class TMoreGameForm : public TForm {
public:
    std::string ClassName() const override { return "TMoreGameForm"; }
    void DeclarePublished(Published& published) override;

    TImage* Image1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
};

extern TMoreGameForm* MoreGameForm;

}  // namespace unit_end_game_splash
