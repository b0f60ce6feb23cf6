// A gas station where the player refuels the current car by hand: park on the car place, open
// the fuel lid, carry the pump pistol to the tank, pay at the counter, put the pistol back.
// Its state is three flags (car in place, pistol in car, paid), not stored. Payment is open
// (payment place, its floor mark, the dialog) only while a car is in place with the pistol in
// its tank and the stop is not yet paid, so one tank is paid once. Driving off with the pistol
// in the tank tears it off: it stays hanging at the car, and the pump gets a pistol again when
// the hanging one is touched or the next car arrives.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/core/PlayerSeat.h"
#include "game/interaction/CameraTarget.h"
#include "game/interaction/CarBehaviour.h"
#include "game/interaction/Gasoline.h"
#include "game/interaction/InteractiveThumb.h"
#include "game/persistence/PlayerMoney.h"
#include "kits/rope/Rope.h"

namespace game {

class GasPistol;
class GasStationPaymentDialog;

class GasStation final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(GasStation)

  // How the popups show: seconds and fade seconds.
  static constexpr float POPUP_SECONDS = 8;
  static constexpr float POPUP_FADE_SECONDS = 0.2f;
  // How far the touched torn-off pistol is pushed back before it falls, metres.
  static constexpr float THROWN_PISTOL_PUSH = 0.5f;

  int32_t maxRefuelCost = 1000;
  engine::Ref<engine::SceneObject> pistol;
  float pistolMoveTime = 0.5f;
  engine::Ref<InteractiveThumb> pistolThumb;
  engine::Ref<engine::SceneObject> gasPistolThrowed;
  engine::Ref<engine::Collider> carPlaceCollider;
  engine::Ref<engine::Collider> paymentPlaceCollider;
  engine::Ref<engine::Renderer> carPlaceIndicator;
  engine::Ref<engine::Renderer> paymentPlaceIndicator;
  engine::Ref<GasStationPaymentDialog> paymentDialog;
  std::string titleTextId;
  std::string openGasTankTextId;
  // The popup of a payment the wallet refuses.
  std::string notEnoughMoneyTextId;
  engine::Ref<CameraTarget> girlTarget;
  engine::Ref<CameraTarget> pistolTarget;
  // The pistol marker's titles: before paying (the lid first while it is shut), after paying.
  std::string putPistolTargetTextId;
  std::string getPistolTargetTextId;
  bool CarInPlace = false;
  bool PistolInCar = false;
  bool PaymentDone = false;
  int32_t RefuelCost = 0;
  engine::Ref<Gasoline> currentCarGasoline;
  engine::Ref<CarBehaviour> carBehaviour;
  engine::Ref<kits::Rope> rope;
  engine::Ref<PlayerMoney> money;
  engine::Ref<PlayerSeat> playerSeat;
  engine::Vector3 pistolPosition;
  engine::Quaternion pistolRotation;
  engine::Ref<engine::SceneObject> pistolRoot;

  GasStation() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    v("maxRefuelCost", &GasStation::maxRefuelCost);
    v("pistol", &GasStation::pistol);
    v("pistolMoveTime", &GasStation::pistolMoveTime);
    v("pistolThumb", &GasStation::pistolThumb);
    v("gasPistolThrowed", &GasStation::gasPistolThrowed);
    v("carPlaceCollider", &GasStation::carPlaceCollider);
    v("paymentPlaceCollider", &GasStation::paymentPlaceCollider);
    v("carPlaceIndicator", &GasStation::carPlaceIndicator);
    v("paymentPlaceIndicator", &GasStation::paymentPlaceIndicator);
    v("paymentDialog", &GasStation::paymentDialog);
    v("titleTextId", &GasStation::titleTextId);
    v("openGasTankTextId", &GasStation::openGasTankTextId);
    v("notEnoughMoneyTextId", &GasStation::notEnoughMoneyTextId);
    v("girlTarget", &GasStation::girlTarget);
    v("pistolTarget", &GasStation::pistolTarget);
    v("putPistolTargetTextId", &GasStation::putPistolTargetTextId);
    v("getPistolTargetTextId", &GasStation::getPistolTargetTextId);
  }
  CITYDRIVE_COPY_BY_FIELDS(GasStation, Component)

  // From the car place's trigger: the car entered (true) or left (false).
  void OnCarInPlace(bool inPlace);
  // From the payment place's trigger: the walking player entered or left.
  void OnPlayerInPaymentPlace(bool inPlace);
  // From the pump pistol's touch control.
  void OnPistolClick();
  void MovePistolToCar();
  void MovePistolToGasStation();
  void ProcessPayment();
  void UpdateState();
  engine::Routine MovePistol(engine::Vector3 position, engine::Quaternion rotation,
                             engine::Ref<engine::SceneObject> root, float time);
  // Payment is open: a car in place, the pistol in its tank, the stop not yet paid.
  bool PaymentOpen() const { return CarInPlace && PistolInCar && !PaymentDone; }
  // The price of filling a tank at `level` (0 to 1): the missing share of maxRefuelCost,
  // truncated.
  int32_t CostFor(float level) const;

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnThrowedPistolClick();
  void OnCarPartStateChanged(CarPart& part, bool isOpened);
  void OnPaymentClick();
  void SubscribePayment(bool subscribe);
  void ReturnPistolToPump();
  void ShowPistolHint();
  void StartMove(engine::Vector3 position, engine::Quaternion rotation, engine::SceneObject* root);
  static void SetMarker(CameraTarget* marker, bool enabled);

  bool paymentSubscribed_ = false;
  engine::RoutineHandle move_;
};

}  // namespace game
