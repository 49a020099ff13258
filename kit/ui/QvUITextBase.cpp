/*
 * Writes prefix, text and suffix to a label found on demand, so UpdateText works even before
 * Start; with prefix "Lv " and suffix "!", the text "5" shows as "Lv 5!".
 */
#include "platform/core/GameObject.h"
#include "kit/ui/QvUITextBase.h"

#include "kit/core/QvKitChecks.h"

#include <string>

namespace Quorvel::UI {

platform::Text* QvUITextBase::Label() {
    if (!text) text = GetComponent<platform::Text>();
    platform::Text* label = text.Get();
    if (!label) Core::ReportMissingReference(*this, "text", _reportedMissing);
    return label;
}

void QvUITextBase::Start() {
    if (!text) text = GetComponent<platform::Text>();
}

void QvUITextBase::UpdateText(std::string textToUpdate) {
    if (platform::Text* label = Label()) label->SetText(prefix + textToUpdate + suffix);
}

}  // namespace Quorvel::UI
