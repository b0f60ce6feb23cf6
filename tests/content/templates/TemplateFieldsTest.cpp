// Every component type that lists its authored fields: set each listed field away from its
// fresh value, clone the template, and read every field back on the copy through the same list.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Gradient.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "game/city/GameController.h"
#include "game/interaction/CarCanvas.h"
#include "game/interaction/InteractiveCanvas.h"
#include "game/interaction/InteractiveObject.h"
#include "game/interaction/InteractiveThumb.h"
#include "game/interaction/InteractiveToggleThumb.h"
#include "game/interaction/InteractiveTransformOpener.h"
#include "game/interaction/MusicPlayer.h"
#include "game/interaction/PlayerBehaviour.h"
#include "game/missions/Bankomat.h"
#include "game/missions/Mission.h"
#include "game/missions/MissionHuman.h"
#include "game/missions/MissionTrigger.h"
#include "game/missions/MissionUI.h"
#include "game/missions/StealingATM.h"
#include "game/missions/TimedMission.h"
#include "game/online/BillboardObject.h"
#include "game/online/NetworkAudioSource.h"
#include "game/online/NetworkObject.h"
#include "game/online/NetworkSun.h"
#include "game/online/NetworkTrigger.h"
#include "game/online/NetworkUtility.h"
#include "game/ownership/CarDeliveringUI.h"
#include "game/ownership/CarManager.h"
#include "game/ownership/DealerCarDialogUI.h"
#include "game/ownership/DealerTrigger.h"
#include "game/ownership/GasStation.h"
#include "game/ownership/GasStationPaymentDialog.h"
#include "game/ownership/Trailer.h"
#include "game/ownership/TrailerInteractiveThumb.h"
#include "game/ownership/TuningController.h"
#include "game/population/Civilian.h"
#include "game/population/CivilianController.h"
#include "game/population/RandomColorRenderer.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

// What a Ref field of an abstract type is pointed at.
template <class T>
struct Concrete {
  using Type = T;
};
// Target hands the created component back as a pointer to the abstract type, so each substitute
// below must derive from the type it stands for. A new reference field to another abstract type
// needs its own specialisation here, or adding the component will not compile.
template <>
struct Concrete<InteractiveObject> {
  using Type = MusicPlayer;
};
template <>
struct Concrete<Mission> {
  using Type = Bankomat;
};
template <>
struct Concrete<engine::NetworkReceiver> {
  using Type = Bankomat;  // a mission takes remote calls
};
template <>
struct Concrete<TuningBehaviour> {
  using Type = TuningController;
};
template <>
struct Concrete<engine::Collider> {
  using Type = engine::BoxCollider;
};
template <>
struct Concrete<engine::Renderer> {
  using Type = engine::MeshRenderer;
};

// Makes values that differ from a fresh component's; targets of references live on an inactive
// object outside the template, so the copy keeps pointing at them.
class Nudger {
 public:
  // Keeps a reference only, so the object given must outlive the nudger.
  explicit Nudger(engine::SceneObject& targets) : targets_(targets) {}

  template <class F>
  void operator()(F& value) {
    // The branch is picked at compile time by the field's type, and the first match wins, so order
    // matters. Booleans come before arithmetic types because adding 3 to true and casting back
    // gives true again. Strings come before the push_back branch, which they would match as well.
    if constexpr (std::is_same_v<F, bool>) {
      value = !value;
    } else if constexpr (std::is_enum_v<F>) {
      // The next number need not be a named enumerator. The value only has to differ and survive
      // the copy; it is not put to use.
      value = static_cast<F>(static_cast<std::underlying_type_t<F>>(value) + 1);
    } else if constexpr (std::is_floating_point_v<F>) {
      // Infinity plus 3 is still infinity and would count as unchanged, hence the fixed 1000. A
      // finite 0.5 becomes 3.5.
      value = std::isfinite(value) ? value + 3 : 1000;
    } else if constexpr (std::is_arithmetic_v<F>) {
      // Small integer types are promoted to int by the addition, so the sum is cast back.
      value = static_cast<F>(value + 3);
    } else if constexpr (std::is_same_v<F, std::string>) {
      value += "~nudged";
    } else if constexpr (std::is_same_v<F, engine::Color>) {
      value.r += 0.25f;
    } else if constexpr (std::is_same_v<F, engine::LayerMask>) {
      // Flipping bits always changes the mask, where setting them would leave a full mask as it
      // was. Empty becomes 0x5, and 0xFFFFFFFF becomes 0xFFFFFFFA.
      value.bits ^= 0x5u;
    } else if constexpr (std::is_same_v<F, engine::Sprite>) {
      value.texture += "~nudged";
    } else if constexpr (std::is_same_v<F, engine::Gradient>) {
      // The keys sit at 0.5, the same place where Same evaluates both gradients.
      value.SetKeys({{engine::Color{0.1f, 0.2f, 0.3f, 1}, 0.5f}}, {{0.5f, 0.25f}});
    } else if constexpr (requires {
                           value.speed;
                           value.avoidancePriority;
                         }) {
      value.speed += 1;  // an agent's settings
    } else if constexpr (requires { value.x; }) {
      // Takes in any remaining type with an x member; changing that one component is enough to
      // make the whole value differ.
      value.x += 1;
    } else if constexpr (requires { value.rigidbodyDrag; }) {
      value.rigidbodyDrag += 1;  // a pedestrian's ragdoll
      (*this)(value.rootBone);
    } else if constexpr (std::is_array_v<F>) {
      (*this)(value[0]);
    } else if constexpr (requires {
                           value.name;
                           value.call;
                         }) {
      // Only the name is changed, and Same compares only the name of such a value.
      value.name += "~nudged";  // a remote call
    } else if constexpr (requires {
                           value.material;
                           value.own;
                         }) {
      value.material = engine::Material::Create("Sky/Procedural");  // a material slot
    } else if constexpr (std::is_same_v<F, std::shared_ptr<engine::AudioClip>>) {
      // Shared pointers compare by address, so the copy passes only if it holds this same clip,
      // not an equal one.
      value = engine::AudioClip::Create("nudged", 22050, 1, {0.0f});
    } else if constexpr (requires { value.PersistentListenerCount(); }) {
      AddAuthoredListener(value);
    } else if constexpr (requires { value.push_back(typename F::value_type()); }) {
      // A default element is changed by the matching branch and then appended, so the list grows
      // by one and the new entry is not blank. A list of references thus gets one that points at a
      // real target.
      typename F::value_type element{};
      (*this)(element);
      value.push_back(element);
    } else if constexpr (std::is_base_of_v<engine::RefBase, F>) {
      value = Target(value);
    } else {
      // The condition depends on F, so it fires only for a type that reaches this branch. A listed
      // field of an unknown type then stops the build instead of going untested.
      static_assert(sizeof(F) == 0, "a field type the test cannot yet change");
    }
  }

 private:
  template <class... Args>
  void AddAuthoredListener(engine::Event<Args...>& event) {
    // The handler does nothing because the event is never raised here; the listener exists to be
    // counted.
    event.template AddPersistentCall<engine::SceneObject>(
        engine::Ref<engine::SceneObject>(targets_), [](engine::SceneObject&, Args...) {});
  }
  // The parameter has no name because it only serves to deduce T. Each call makes a new target, so
  // two reference fields never share one and a mix-up between them would show.
  template <class T>
  T* Target(const engine::Ref<T>&) {
    if constexpr (std::is_same_v<T, engine::SceneObject>) {
      // Scene objects are made as children of the targets object, while components are added to
      // that object directly.
      return &engine::CreateObject("target", &targets_.transform);
    } else {
      return &targets_.AddComponent<typename Concrete<T>::Type>();
    }
  }

  engine::SceneObject& targets_;
};

// Field values compare as the player would see them: references by target, authored listeners
// by count, everything else by value.
template <class F>
bool Same(const F& a, const F& b) {
  // These branches must recognise the same kinds of field as the nudger does. A value type without
  // an equality operator needs a branch in both places, and whatever the nudger changes must be
  // among the things compared here, or the field will seem unchanged.
  if constexpr (requires { a.PersistentListenerCount(); }) {
    return a.PersistentListenerCount() == b.PersistentListenerCount();
  } else if constexpr (std::is_same_v<F, engine::Gradient>) {
    // Gradients are compared by a sample: the number of colour keys, the colour at 0.5 and the
    // mode. That is enough to tell the nudged one from a fresh one.
    return a.ColorKeys().size() == b.ColorKeys().size() && a.Evaluate(0.5f) == b.Evaluate(0.5f) &&
           a.Mode() == b.Mode();
  } else if constexpr (requires {
                         a.speed;
                         a.avoidancePriority;
                       }) {
    return a.speed == b.speed && a.radius == b.radius && a.areaMask == b.areaMask;
  } else if constexpr (requires {
                         a.name;
                         a.call;
                       }) {
    return a.name == b.name;
  } else if constexpr (requires { a.rigidbodyDrag; }) {
    // Both halves of the nudge are compared, so losing either the drag or the bone reference
    // fails.
    return a.rigidbodyDrag == b.rigidbodyDrag && a.rootBone == b.rootBone;
  } else if constexpr (requires {
                         a.material;
                         a.own;
                       }) {
    return a.material == b.material && a.own == b.own;
  } else if constexpr (requires {
                         std::size(a);
                         a[0];
                       }) {
    // The size check comes first and keeps the index within b as well. Elements are compared
    // through Same again, so lists of structures follow the rules above.
    if (std::size(a) != std::size(b)) {
      return false;
    }
    for (size_t i = 0; i < std::size(a); ++i) {
      if (!Same(a[i], b[i])) {
        return false;
      }
    }
    return true;
  } else {
    return a == b;
  }
}

template <class T>
class TemplateFieldsTest : public ::testing::Test {
 protected:
  engine::testing::HeadlessWorld world;
};

using Listed = ::testing::Types<
    // engine (a box collider and a mesh renderer stand for their bases' lists, the ATM theft for
    // the timed mission's)
    engine::AudioSource, engine::BoxCollider, engine::ConfigurableJoint, engine::MeshRenderer,
    engine::NavMeshAgent, engine::NavMeshObstacle, engine::NetworkIdentity, engine::RigidBody,
    // game
    GameController, CarCanvas, InteractiveCanvas, InteractiveThumb, InteractiveToggleThumb,
    InteractiveTransformOpener, MusicPlayer, PlayerBehaviour, Bankomat, MissionHuman,
    MissionTrigger, MissionUI, StealingATM, CarManager, CarDeliveringUI, DealerCarDialogUI,
    DealerTrigger, GasStation, Trailer, TrailerInteractiveThumb, NetworkObject, NetworkSun,
    NetworkAudioSource, BillboardObject, NetworkTrigger, NetworkUtility, TuningController, Civilian,
    CivilianController, RandomColorRenderer>;
// Instantiates the test below once per listed type. A component is covered only if it is in this
// list and offers a static Fields function.
TYPED_TEST_SUITE(TemplateFieldsTest, Listed);

// Nudges a prototype's component, checks every listed field against an untouched one, then clones
// the prototype and checks the clone. For a number that starts at 0, the prototype holds 3, the
// fresh component 0, and the copy must hold 3; a field the copying forgot would read 0 and fail.
TYPED_TEST(TemplateFieldsTest, ATemplateCopyKeepsEveryListedField) {
  using T = TypeParam;
  engine::SceneObject& targets = this->world.Create("targets");
  targets.SetActive(false);
  engine::SceneObject& prototype = this->world.Create("prototype");
  prototype.SetActive(false);
  T& original = prototype.AddComponent<T>();
  engine::SceneObject& freshObject = this->world.Create("fresh");
  freshObject.SetActive(false);
  // The baseline for the first check. If a nudge left a field at its starting value, the copy
  // would match even when the field was dropped, and the later check would prove nothing.
  const T& fresh = freshObject.AddComponent<T>();

  Nudger nudge(targets);
  int fields = 0;
  // Fields calls back with a name and a pointer to member. The same pointer is applied to both
  // objects, so the two sides always refer to the same field.
  T::Fields([&](const char* name, auto member) {
    nudge(original.*member);
    EXPECT_FALSE(Same(original.*member, fresh.*member)) << name << " did not change";
    ++fields;
  });
  // An empty list would run neither callback and pass without testing anything.
  EXPECT_GT(fields, 0);

  const T* copy = engine::Instantiate(prototype).template GetComponent<T>();
  ASSERT_NE(copy, nullptr);
  // References can be compared directly here because their targets lie outside the prototype: the
  // copy must point at the same object as the original, not at a duplicate.
  T::Fields([&](const char* name, auto member) {
    EXPECT_TRUE(Same(copy->*member, original.*member)) << name << " was lost by the copy";
  });
}

}  // namespace
}  // namespace game
