#pragma once

#include <string>
#include <vector>

#include "game/presentation/XTweener.h"

namespace outpost {

/// Steps the object's text label through `values`, at most one string a frame, as the factor
/// crosses each further share of the way.
class XTweenText : public XTweener {
public:
    std::vector<std::string> values;
    std::string value;  ///< the label's text when captured
    int stringIndex = 0;
    float markValue = 0;  ///< the factor at which the shown string was reached
    std::string type;

    void SetValue() override;
    void ChangeValue(float factor) override;
    void ObjectType() override;
    void SetStartValue() override { stringIndex = 0; }
    void SetEndValue() override { stringIndex = static_cast<int>(values.size()) - 1; }
};

}  // namespace outpost
