#pragma once

namespace Talvik::Utility {

/// How `TextUtility::ToCase` changes the case of a text.
enum class TextCaseFormat : int {
    Raw = 0,
    UpperCase = 1,
    LowerCase = 2,
    SentenceCase = 3,
    TitleCase = 4,
};

}  // namespace Talvik::Utility
