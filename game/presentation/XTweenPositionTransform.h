#pragma once

#include "game/presentation/XTweenValue.h"

namespace outpost {

/// The object's position, local or world (`isLocal`), on the axes chosen by `checkX`, `checkY`
/// and `checkZ`; the other axes keep whatever the object has. With `relativeToObject`, `from`
/// and `to` are offsets from where the object stood when the tween captured it.
class XTweenPositionTransform : public XTweenValue<engine::Vector3> {
public:
    bool isLocal = false;
    bool checkX = true;
    bool checkY = true;
    bool checkZ = true;
    bool relativeToObject = false;
    engine::Vector3 capturedPosition;  ///< world position at capture

    void SetValue() override;
    void SetStartValue() override;
    void SetEndValue() override;
    void ObjectType() override;

protected:
    engine::Vector3 Current() const override;

private:
    /// `target` on the animated axes, `rest` on the others.
    engine::Vector3 OnAxes(engine::Vector3 target, engine::Vector3 rest) const;
};

}  // namespace outpost
