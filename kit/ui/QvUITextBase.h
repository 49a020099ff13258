#pragma once
// A text label with a fixed prefix and suffix around what it shows.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

#include <string>

namespace Quorvel::UI {

class QvUITextBase : public platform::Component {
public:
    /// The label; taken from the same object when the scene leaves it unset.
    platform::Ref<platform::Text> text;
    std::string prefix;
    std::string suffix;

    /// Takes the label if needed.
    void Start() override;
    /// Shows prefix + textToUpdate + suffix.
    virtual void UpdateText(std::string textToUpdate);

protected:
    /// The label, taken from the object if needed; nullptr (after one log line) when there is none.
    platform::Text* Label();

private:
    bool _reportedMissing = false;
};

}  // namespace Quorvel::UI
