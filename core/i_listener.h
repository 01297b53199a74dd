// What battle objects hear from the GameManager.
#pragma once

#include "platform/reflect.h"

namespace vd {

// Implemented by components next to Behaviour; GameManager calls them in list order.
class IListener {
  public:
    virtual ~IListener() = default;
    virtual void IPlay() = 0;
    virtual void ISuccess() = 0;
    virtual void IPause() = 0;
    virtual void IUnPause() = 0;
    virtual void IGameOver() = 0;
    virtual void IOnRespawn() = 0;
    virtual void IOnStopMovingOn() = 0;
    virtual void IOnStopMovingOff() = 0;
};

// Declares the eight listener operations of a component type, so scripts can call them.
template <class C>
void DeclareListenerOps(TypeBuilder<C>& b) {
    b.op("IPlay", &C::IPlay);
    b.op("ISuccess", &C::ISuccess);
    b.op("IPause", &C::IPause);
    b.op("IUnPause", &C::IUnPause);
    b.op("IGameOver", &C::IGameOver);
    b.op("IOnRespawn", &C::IOnRespawn);
    b.op("IOnStopMovingOn", &C::IOnStopMovingOn);
    b.op("IOnStopMovingOff", &C::IOnStopMovingOff);
}

}  // namespace vd
