/*
 * Adds the online parts to an already built car: identity and networked controller on the root,
 * and a name tag object as its child. The tag holds the profile component, which is handed
 * pointers to the label, picture and canvas created beneath it, so these must stay alive as long
 * as it uses them. Call it once per root, since a second call would add a second identity and tag.
 */
#include "content/templates/NetworkCarFitting.h"

#include "content/parts/Layers.h"
#include "content/parts/UiParts.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/online/BillboardObject.h"
#include "game/online/NetworkCarController.h"
#include "game/online/NetworkObject.h"
#include "game/online/ProfileHolder.h"

namespace game {

void NetworkCarFitting::Fit(engine::SceneObject& root, float roofHeight) {
  root.AddComponent<engine::NetworkIdentity>();
  auto& controller = root.AddComponent<NetworkCarController>();
  // Two layers in one mask, because the body collider and the thumbs sit on different ones.
  controller.layersToChange = engine::LayerMask::Of(content::layers::PLAYER_CAR) |
                              engine::LayerMask::Of(content::layers::INTERACTIVE);
  controller.targetLayer = content::layers::REMOTE_CAR;

  engine::SceneObject& tag = root.GetScene().CreateObject(NAME_TAG, &root.transform);
  // Measured from the root, which stands on the ground: a roof at 1.4 puts the tag at 2.1.
  tag.transform.SetLocalPosition({0, roofHeight + 0.7f, 0});
  // Shown over other players' cars only.
  tag.AddComponent<NetworkObject>().type = ObjectType::NetworkOpponent;
  auto& profile = tag.AddComponent<ProfileHolder>();
  engine::SceneObject& canvasObject = root.GetScene().CreateObject("TagCanvas", &tag.transform);
  canvasObject.SetLayer(content::layers::UI);
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  canvas.renderMode = engine::CanvasRenderMode::WORLD_SPACE;
  engine::RectLayout layout;
  // In canvas units; at TAG_SCALE the tag is 2.2 by 0.44 metres.
  layout.sizeDelta = {220, 44};
  canvasObject.AddComponent<engine::RectTransform>().SetLayout(layout);
  canvasObject.transform.SetLocalScale({TAG_SCALE, TAG_SCALE, TAG_SCALE});
  // The networked car points it at the live camera.
  canvasObject.AddComponent<BillboardObject>();
  engine::Image& back =
      content::AddImage(canvasObject, "Back", engine::RectLayout::Stretch(), {0, 0, 0, 0.55f});
  back.raycastTarget = false;
  engine::Image& avatar =
      content::AddImage(canvasObject, "Avatar", content::Anchored({0, 0.5f}, {36, 36}, {22, 0}),
                        {0.8f, 0.8f, 0.85f, 1});
  avatar.raycastTarget = false;
  engine::Text& name = content::AddLabel(
      canvasObject, "Nickname", content::Anchored({0.5f, 0.5f}, {160, 40}, {18, 0}), "", "", 28);
  name.outlineWidth = 2;
  profile.nicknameText = &name;
  profile.avatarImage = &avatar;
  profile.billboardCanvas = &canvasObject;
}

}  // namespace game
