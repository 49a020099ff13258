#pragma once
// Hands a value of type T to whoever listens for SpawnableObjectEvent<T>; each T is its own channel
// with its own shared record.

#include "framework/events/QvEventManager.h"

namespace Quorvel::Events {

template <class T>
class SpawnableObjectEvent {
public:
    T DataToTransfer{};

    static void Trigger(T dataToTransfer) {
        e.DataToTransfer = std::move(dataToTransfer);
        QvEventManager::TriggerEvent(e);
    }

private:
    static SpawnableObjectEvent e;
};

template <class T>
SpawnableObjectEvent<T> SpawnableObjectEvent<T>::e{};

}  // namespace Quorvel::Events
