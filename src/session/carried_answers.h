// What one answer set leaves behind for the next when sets are read one
// after another: the answers in the fields (a response file with fewer lines
// than there are fields leaves the rest as they were), the response title,
// and every computed value (a formula reads those after it in table order
// as they were computed for the set before). Two runs over the same sets
// that start with the same carried answers give the same forms.
#pragma once

#include <string>
#include <string_view>

namespace session {

// The carried answers now, as bytes to compare and to put back.
std::string CarriedAnswers();

// Puts back what CarriedAnswers gave with the same prompt file loaded; false
// (nothing changed) when `bytes` are not of that prompt file.
bool RestoreCarriedAnswers(std::string_view bytes);

}  // namespace session
