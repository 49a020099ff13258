#pragma once
// A component that carries an id of type T, for scenes that tell objects apart by it.

#include "platform/core/Component.h"

#include <cstdint>

namespace Quorvel::Core {

template <class T>
class QvIdentifier : public platform::Component {
public:
    const T& Id() const { return _id; }
    virtual void SetId(T id) = 0;

protected:
    T _id{};
};

class QvIntIdentifier : public QvIdentifier<std::int32_t> {
public:
    void SetId(std::int32_t id) override { _id = id; }
};

}  // namespace Quorvel::Core
