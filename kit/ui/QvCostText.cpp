/*
 * Turns an amount into label text, short or in full, and passes it to UpdateText.
 */
#include "kit/ui/QvCostText.h"

#include "framework/utilities/QvUtilities.h"

#include <charconv>
#include <string>

namespace Quorvel::UI {

void QvCostText::SetText(int cost, bool convertToShortHand) {
    UpdateText(convertToShortHand ? Utilities::QvUtilities::ConvertNumberToShorthand(cost) : std::to_string(cost));
}

void QvCostText::SetText(float cost, bool convertToShortHand) {
    if (convertToShortHand) {
        UpdateText(Utilities::QvUtilities::ConvertNumberToShorthand(cost));
        return;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, cost);
    // to_chars writes no terminating null, so result.ptr marks the end: 1234.5 gives six
    // characters.
    UpdateText(std::string(buffer, result.ptr));
}

}  // namespace Quorvel::UI
